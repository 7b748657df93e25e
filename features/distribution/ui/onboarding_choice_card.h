#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QVariantAnimation;

// A card of the forms' choice rows and grids (facility kind, partner type): an icon over a title and an
// optional subtitle. The chosen card is tinted, framed 2 px in the accent, lifted by a soft shadow and shows its
// icon in the accent; the others have a 1 px frame and a grey icon. The change eases over 200 ms.
class OnboardingChoiceCard : public QWidget {
    Q_OBJECT
public:
    OnboardingChoiceCard(QString key, QString icon, QColor accent, QWidget* parent = nullptr);

    const QString& key() const { return m_key; }
    void setTexts(const QString& title, const QString& subtitle = {});
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    const QString& title() const { return m_title; }
    // The card's height for a width, for grids that keep a width-to-height ratio.
    void setAspectRatio(double widthOverHeight);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_ratio > 0; }
    int heightForWidth(int width) const override;

signals:
    void clicked(const QString& key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_key;
    QString m_icon;
    QColor m_accent;
    QString m_title;
    QString m_subtitle;
    bool m_selected = false;
    double m_ratio = 0;
    double m_emphasis = 0;  // 0 plain, 1 chosen
    QVariantAnimation* m_fade;
};
