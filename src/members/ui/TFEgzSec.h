#pragma once

#include "forms/ui/TFSimple.h"

#include <QAbstractButton>
#include <memory>

class ExercisePrograms;
class QCheckBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TDDSet;
class TFSDM;

// A tile of the chooser: its name centred and word-wrapped on a colour, another colour while
// it is the chosen one.
class ExerciseTile : public QAbstractButton
{
    Q_OBJECT
public:
    ExerciseTile(const QString &text, const QColor &back, const QColor &chosen, QWidget *parent);
    QSize sizeHint() const override { return QSize(193, 35); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_back, m_chosen;
};

// "Egzersiz Program Seç": adds exercises of the catalogue to a member's program, chosen by
// group and name on tiles, with counts typed on a number pad and a validity period.
class TFEgzSec : public TFSimple
{
    Q_OBJECT
public:
    TFEgzSec(TFSDM &sdm, qint64 memberId, QWidget *parent = nullptr);
    ~TFEgzSec() override;

    QLineEdit *EAdet, *ESet;
    QDateEdit *dtp1, *dtp2;
    QPushButton *BEkle;
    QLabel *LSonuc, *DBIFoto;
    QCheckBox *CBFotoStretch;
    QWidget *PGruplar, *PEgzersizler;
    QList<ExerciseTile *> groupTiles, exerciseTiles;
    TDDSet *tEgzersiz;

    qint64 memberId() const { return m_member; }
    QString currentGroup() const;
    qint64 currentExercise() const;

    // Sets the defaults, reads the groups and builds the exercise list (also on show).
    void prepare();
    void chooseGroup(int index);
    void chooseExercise(int index);
    // "Seçili Egzersizi Ekle".
    void addChosen();
    void padPressed(const QString &caption);

    // Opens the chooser modally for the member.
    static int run(TFSDM &sdm, qint64 memberId);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void buildExercises();
    void showPicture();
    void replacePicture();

    TFSDM &m_sdm;
    std::unique_ptr<ExercisePrograms> m_programs;
    qint64 m_member;
    int m_group = -1;
    bool m_prepared = false;
    QLineEdit *m_target = nullptr;
    QGridLayout *m_groupGrid = nullptr, *m_exerciseGrid = nullptr;
    QPixmap m_picture;
};
