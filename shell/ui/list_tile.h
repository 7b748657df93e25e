#pragma once

#include <QPushButton>

class QLabel;

// One pressable entry of a menu or sheet: the icon at the leading side, a bold title and a smaller grey subtitle
// under it. The texts are plain labels in the theme's colours (a push button's own text would take the filled
// button's colour of the app's style and vanish on a light background); the accessible name reads both.
//   auto* hire = new ListTile(icon);
//   hire->setTexts(tr2("Hire Personnel", "توظيف كادر جديد"), "Add doctors, nurses, or receptionists");
class ListTile : public QPushButton {
    Q_OBJECT
  public:
    explicit ListTile(const QIcon& icon, QWidget* parent = nullptr);

    void setTexts(const QString& title, const QString& subtitle);
    QString title() const;
    QString subtitle() const;

    // From the icon and the texts (a push button would measure only its own, empty, text).
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    // Both texts at the leading side, whatever their own direction (an English subtitle under an Arabic title).
    void alignTexts();

  private:
    QLabel* m_title;
    QLabel* m_subtitle;
};
