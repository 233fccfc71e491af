#include "members/ui/TFUyeSec.h"

#include "core/DDSet.h"
#include "forms/ui/FormOpener.h"
#include "forms/ui/FormRegistry.h"

TFUyeSec::TFUyeSec(QWidget *parent)
    : TFStdDev(parent)
{
    setObjectName(QStringLiteral("FUyeSec"));
    setWindowTitle(QStringLiteral("Üye Seç"));
    tDBG->eTableName = QStringLiteral("UYEKART");
    // the picked value is the first field
    tDBG->eColumns = QStringLiteral(
        "UYEID,ADI,SOYADI,KARTNO,UYEBAS,UYEBITIS,EMAIL,TEL,CEP,TCKIMLIKNO,DYERI,DTARIHI");
    tDBG->eOrder = QStringLiteral("UYEID DESC");
    ReadOnly = true;

    addColumn(QStringLiteral("ADI"), QStringLiteral("Adı"), 110);
    addColumn(QStringLiteral("SOYADI"), QStringLiteral("Soyadı"), 110);
    addColumn(QStringLiteral("KARTNO"), QStringLiteral("Kart No"), 80);
    addColumn(QStringLiteral("UYEBAS"), QStringLiteral("Üyelik Başlangıcı"), 85);
    addColumn(QStringLiteral("UYEBITIS"), QStringLiteral("Üyelik Bitişi"), 85);
    addColumn(QStringLiteral("EMAIL"), QStringLiteral("EMail"), 140);
    addColumn(QStringLiteral("TEL"), QStringLiteral("Tel"), 90);
    addColumn(QStringLiteral("CEP"), QStringLiteral("Cep"), 90);
    addColumn(QStringLiteral("UYEID"), QStringLiteral("Üye No"), 50, false);
    addColumn(QStringLiteral("TCKIMLIKNO"), QStringLiteral("TC KimlikNo"), 90, false);
    addColumn(QStringLiteral("DYERI"), QStringLiteral("D. Yeri"), 80, false);
    addColumn(QStringLiteral("DTARIHI"), QStringLiteral("D. Tarihi"), 80, false);
}

qint64 &TFUyeSec::lastPicked()
{
    static qint64 id = 0;
    return id;
}

qint64 TFUyeSec::pickedMemberId()
{
    return lastPicked();
}

int TFUyeSec::openPicker(const QString &filter)
{
    lastPicked() = 0;
    QVariant picked;
    const int result = FormOpener::pick<TFUyeSec>(&picked, filter);
    if (result == FormOpener::Picked && picked.isValid() && !picked.isNull())
        lastPicked() = qMax<qint64>(0, picked.toLongLong());
    return result;
}

std::optional<qint64> TFUyeSec::pick(const QString &filter)
{
    if (openPicker(filter) != FormOpener::Picked || lastPicked() == 0)
        return std::nullopt;
    return lastPicked();
}

void TFUyeSec::install(TFSDM &)
{
    FormRegistry::add(QStringLiteral("UyeSec"), [](const FormRegistry::Request &r) {
        const QString filter = r.filter.trimmed().isEmpty() ? r.argument : r.filter;
        return openPicker(filter);
    });
}
