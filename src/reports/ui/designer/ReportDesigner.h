#pragma once

#include "DesignerModel.h"

#include <QDialog>
#include <QMap>

#include <functional>

class DesignerCanvas;
class DesignerFieldPicker;
class DesignerProperties;
class QAction;
class QCheckBox;
class QLabel;
class QScrollArea;
class QSpinBox;
class TDDSet;
class TFSDM;

// "Rapor Tasarım": the designer of a report design file. The page with its bands in the middle,
// the slots' fields on the left, the properties on the right; saving writes our design XML.
// Opened modally (maximised) by the report host on a path with the data set slots.
class ReportDesigner : public QDialog
{
    Q_OBJECT
public:
    // A missing file starts from the starter design (written on the first save); a folder gives
    // a new, empty report that the first save names ("Farklı Kaydet" starts in the folder). A file
    // that is not our design asks whether to start from the starter design instead; isReady() is
    // false when the user declines or the file cannot be read.
    ReportDesigner(TFSDM &sdm, const QString &path, const QMap<QString, const TDDSet *> &dataSlots,
                   QWidget *parent = nullptr);
    ~ReportDesigner() override;

    bool isReady() const { return m_ready; }
    QString path() const { return m_path; }
    DesignerModel &model() { return m_model; }
    DesignerCanvas *canvas() const { return m_canvas; }
    DesignerFieldPicker *fieldPicker() const { return m_fields; }
    DesignerProperties *properties() const { return m_properties; }

    // The actions, by what they do (the menus and tool bars hold them).
    QAction *action(const QString &name) const;

    // Opens another design file (asks first about unsaved changes); false when not opened.
    bool openFile(const QString &path);
    bool save();
    bool saveAs();
    // Asks about unsaved changes; true when the window may close.
    bool mayLeave();
    // The field into the selected memo's text, else a new memo in the current band.
    void chooseField(const QString &slot, const QString &field);
    // "[SUM(<frDB."FIELD">,MasterData1)]" over the slot's data band, grouped with two decimals,
    // the same way (for group footers and the summary).
    void chooseSum(const QString &slot, const QString &field);
    void addBand(ReportBand::Kind kind);
    void pageSetup();
    void editVariables();
    void preview();
    // A double-clicked object: a picture takes another file, a memo's text gets the focus.
    void editObject(const DesignerModel::ObjectRef &ref);

    // Test seams: how the window is shown modally, how a file to open and a picture are chosen,
    // and how the small dialogs (page setup, variables) run.
    static std::function<int(ReportDesigner &)> &showModal();
    static std::function<QString(QWidget *parent, const QString &folder)> &openFileName();
    static std::function<QString(QWidget *parent)> &pictureFileName();
    static std::function<int(QDialog &)> &runDialog();

    // "Rapor Tasarım - " + file name.
    static QString captionFor(const QString &path);
    static QString bandKindText(ReportBand::Kind kind);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

public slots:
    void reject() override;

private:
    bool load(const QString &path);
    void insertExpression(const QString &slot, const QString &expression, const QString &format);
    bool writeTo(const QString &path);
    void buildActions();
    void buildLayout();
    void updateActions();
    QImage choosePicture();

    TFSDM &m_sdm;
    QMap<QString, const TDDSet *> m_dataSlots;
    QString m_path;
    QString m_folder;
    bool m_ready = false;
    // the file on disk is not our design: kept aside before it is overwritten
    bool m_foreignOnDisk = false;
    QByteArray m_clipboard;
    DesignerModel m_model;
    DesignerCanvas *m_canvas = nullptr;
    QScrollArea *m_scroll = nullptr;
    DesignerFieldPicker *m_fields = nullptr;
    DesignerProperties *m_properties = nullptr;
    QLabel *m_status = nullptr;
    QCheckBox *m_snap = nullptr;
    QSpinBox *m_gridStep = nullptr;
    QMap<QString, QAction *> m_actions;
};
