#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class BottomSheet;
class QLabel;
class QPushButton;

// "Update Pipeline Stage": one row per stage in board order, the lead's current stage marked and tinted. A tap
// on a row hands its key to onChosen; the caller closes the sheet.
class StageUpdateSheet : public QWidget {
    Q_OBJECT
  public:
    StageUpdateSheet(QString currentStage, std::function<void(const QString& key)> onChosen, QWidget* parent = nullptr);

    static BottomSheet* open(QWidget* anchor, const QString& currentStage,
                             std::function<void(const QString& key)> onChosen);

    QPushButton* row(const QString& key) const;
    QLabel* titleLabel() const { return m_title; }
    const QString& currentStage() const { return m_current; }

  private:
    void retranslate();

    QString m_current;
    QLabel* m_title;
    std::vector<QPushButton*> m_rows;
};
