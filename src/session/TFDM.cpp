/*
 * Sets up the member lookup set TUYE over the TFSDM's main connection, and a second database
 * connection whose connection string comes from the TFSDM's settings. create() runs schema steps
 * through the TFSDM's run-once helpers: first the agenda and member columns, then the two agenda
 * views that use those columns, then indexes. The two static builders return the views' SELECT
 * text.
 */
#include "TFDM.h"

#include "TFSDM.h"

TFDM::TFDM(TFSDM &sdm, QObject *parent)
    : QObject(parent)
    , TUYE(nullptr, QStringLiteral("TUYE"))
    , MorvaniDB1(QStringLiteral("MorvaniDB1"))
    , m_sdm(sdm)
{
    setObjectName(QStringLiteral("FDM"));
    // TUYE reads through the TFSDM's DB, so the TFSDM must outlive this module.
    TUYE.setConnection(&sdm.DB);
    TUYE.eTableName = QStringLiteral("UYEKART");
    // ADSOYAD is computed as name, space and surname, so "ALI" and "KAYA" give "ALI KAYA". It is
    // no table column, hence the read-only field below.
    TUYE.eColumns = QStringLiteral("UYEID,ADI,SOYADI,TEL,ADI||' '||SOYADI AS ADSOYAD");
    TUYE.eOrder = QStringLiteral("ADI,SOYADI");
    TUYE.addField(QStringLiteral("UYEID"), FieldKind::Integer);
    TUYE.addField(QStringLiteral("ADI"), FieldKind::String, 25);
    TUYE.addField(QStringLiteral("SOYADI"), FieldKind::String, 25);
    TUYE.addField(QStringLiteral("TEL"), FieldKind::String, 20);
    TUYE.addField(QStringLiteral("ADSOYAD"), FieldKind::String, 255)->readOnly = true;
    // The string is built each time the hook runs, not here, so settings read after construction
    // are used. The lambda holds sdm by reference.
    MorvaniDB1.beforeConnect = [&sdm](TMorvaniDB &db) {
        db.setConnectionString(ConnectionSettings::hotelConnectionString(sdm.settings(), sdm.context()));
    };
}

QString TFDM::qajandaSelect()
{
    // Both halves of the UNION ALL use this one column list so their columns line up; only the
    // staff column differs, through %1.
    const QString common = QStringLiteral(
        "ID,PARENTID,TYPE,START,FINISH,OPTIONS,CAPTION,RECINDEX,RECINFO,RESID,LOCATION,MESSAGE,REMINDER,STATE,"
        "LABELCOLOR,USERCODE,MEKANID,%1 AS GOREVLIID,HIZMETID,ALETID,UYEID,IRTTEL,ADSOYAD,ADSOYAD2,ADSOYAD3,ADSOYAD4,"
        "UCRET,DURUM,ODEME,SATANID,EVRAKNO,KNO,ODEMES,FOLYOCOUNTER,PRIM,FATNO,FATADRES,FATACIKLAMA,ODENMEZ,OPS,"
        "DOVIZKODU,DOVIZTUTAR,IPTALACIKLAMA,BONUSID,ISLEMTARIH,ISLEMSAAT,INDTUTAR");
    // An agenda row with a second staff member appears twice: GOREVLIID 4 and GOREVLIID2 7 give
    // one row with 4 and one with 7, both with the same ID. A row whose GOREVLIID2 is null or 0
    // appears once.
    return QStringLiteral("SELECT ") + common.arg(QStringLiteral("GOREVLIID")) + QStringLiteral(" FROM AJANDA UNION ALL SELECT ")
           + common.arg(QStringLiteral("GOREVLIID2")) + QStringLiteral(" FROM AJANDA WHERE COALESCE(GOREVLIID2,0)<>0");
}

QString TFDM::vwajanda3Select(const SqlDialect &d)
{
    // Left outer joins keep agenda rows whose service, device, staff or place id has no match,
    // with null names. TARIH uses a fixed date when START is null, and SAAT keeps the first five
    // characters of START's time text.
    return QStringLiteral(
               "SELECT A.ID,A.ADSTARIH,A.UYEID,H.HIZMETADI,L.ALETADI,G.GOREVLIADI,M.MEKANADI,A.TYPE,A.START,A.FINISH,"
               "A.CAPTION,A.MESSAGE,A.ADSOYAD,A.UCRET,A.DURUM,A.ODEME,A.EVRAKNO,%1 AS TARIH,substr(%2,1,5) AS SAAT,"
               "A.PRIM,A.ODEMES,A.RESID,A.OPS,A.DOVIZKODU,A.DOVIZTUTAR,A.ISLEMTARIH,A.ISLEMSAAT,A.INDTUTAR "
               "FROM AJANDA A LEFT OUTER JOIN KRHIZMET H ON H.HIZMETID=A.HIZMETID "
               "LEFT OUTER JOIN KRALET L ON L.ALETID=A.ALETID "
               "LEFT OUTER JOIN KRGOREVLI G ON G.GOREVLIID=A.GOREVLIID "
               "LEFT OUTER JOIN KRMEKAN M ON M.MEKANID=A.MEKANID")
        .arg(d.dayOf(QStringLiteral("COALESCE(A.START,'2020-01-01 00:00:00')")), d.timeText(QStringLiteral("A.START")));
}

void TFDM::create()
{
    const QString ajanda = QStringLiteral("AJANDA");
    // These columns must exist before the views below are created, because the SELECTs name
    // ISLEMTARIH, ISLEMSAAT, INDTUTAR, ADSTARIH and OPS.
    m_sdm.AddColumnOnce(ajanda, QStringLiteral("ISLEMTARIH"), QStringLiteral("DATETIME"));
    m_sdm.AddColumnOnce(ajanda, QStringLiteral("ISLEMSAAT"), QStringLiteral("DATETIME"));
    m_sdm.AddColumnOnce(ajanda, QStringLiteral("INDTUTAR"), QStringLiteral("FLOAT"));
    m_sdm.AddColumnOnce(ajanda, QStringLiteral("INDORAN"), QStringLiteral("FLOAT"));
    m_sdm.AddColumnOnce(ajanda, QStringLiteral("ADSTARIH"), QStringLiteral("DATETIME"));
    const QString widen = m_sdm.DB.dialect().alterColumnTypeSql(ajanda, QStringLiteral("CAPTION"), QStringLiteral("VARCHAR(250)"));
    // An empty statement means the dialect offers no type change here, and the widening is
    // skipped.
    if (!widen.isEmpty())
        m_sdm.RunOnce(QStringLiteral("1"), QStringLiteral("AJANDACAPTION"), widen);
    m_sdm.AddColumnOnce(ajanda, QStringLiteral("OPS"), QStringLiteral("INT"));
    m_sdm.AddColumnOnce(QStringLiteral("KRHIZMET"), QStringLiteral("FAVORI"), QStringLiteral("SMALLINT"));
    m_sdm.CreateViewVersion(QStringLiteral("5"), QStringLiteral("VWAJANDA3"), vwajanda3Select(m_sdm.DB.dialect()), false, false);
    m_sdm.CreateViewVersion(QStringLiteral("7"), QStringLiteral("QAJANDA"), qajandaSelect(), false, false);
    // indexes of the front desk on databases made before they were in the base script
    m_sdm.RunOnce(QStringLiteral("1"), QStringLiteral("UYEGELISACIK"),
                  QStringLiteral("CREATE INDEX IF NOT EXISTS IX_UYEGELIS_ACIK ON UYEGELIS (TARIH) WHERE CIKISSAAT IS NULL"));
    // Key numbers are unique only among open visits with a non-empty key. While one member is in
    // with key "12" no other open visit can hold it, and after check-out the key is free again.
    m_sdm.RunOnce(QStringLiteral("1"), QStringLiteral("UYEGELISANAHTAR"),
                  QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS UX_UYEGELIS_ANAHTARNO ON UYEGELIS (ANAHTARNO) WHERE "
                                 "CIKISSAAT IS NULL AND ANAHTARNO <> ''"));
    for (const char *column : {"ADI", "SOYADI", "KARTNO"}) {
        // Gives IX_UYEKART_ADI_UP, IX_UYEKART_SOYADI_UP and IX_UYEKART_KARTNO_UP. Each name serves
        // both as the run-once key and as the index name in the dialect's folded-index statement.
        const QString index = QStringLiteral("IX_UYEKART_%1_UP").arg(QLatin1String(column));
        m_sdm.RunOnce(QStringLiteral("1"), index,
                      m_sdm.DB.dialect().foldedIndexSql(index, QStringLiteral("UYEKART"),
                                                        QLatin1String(column)));
    }
    // Card numbers are unique only among members that have both a non-empty card number and a
    // non-empty UYEKISITIPI.
    m_sdm.RunOnce(QStringLiteral("1"), QStringLiteral("UYEKARTKARTNO"),
                  QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS UX_UYEKART_KARTNO ON UYEKART (KARTNO) WHERE KARTNO IS NOT "
                                 "NULL AND KARTNO <> '' AND UYEKISITIPI IS NOT NULL AND UYEKISITIPI <> ''"));
    m_sdm.RunOnce(QStringLiteral("1"), QStringLiteral("UYEKARTUYEBITIS"),
                  QStringLiteral("CREATE INDEX IF NOT EXISTS IX_UYEKART_UYEBITIS ON UYEKART (UYEBITIS)"));
}
