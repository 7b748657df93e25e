#pragma once

#include <QString>
#include <QWidget>

// The brand colours as round 40 px swatches, 12 px apart, wrapping onto further rows; the chosen one carries a
// white check mark inside a 3 px ring. A click chooses that colour.
class BrandSwatchPicker : public QWidget {
    Q_OBJECT
public:
    explicit BrandSwatchPicker(QWidget* parent = nullptr);

    const QString& color() const { return m_color; }
    void setColor(const QString& hex);
    // The swatch of a palette colour, for tests and screenshots.
    QWidget* swatch(const QString& hex) const;

signals:
    void colorChosen(const QString& hex);

private:
    QString m_color;
};
