#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <optional>
#include <vector>

// One dialling-code country: its name as shown, code ("+967") and flag (emoji).
struct CountryRecord {
    QString name;
    QString code;
    QString flag;

    // The sheet's result: a map with the keys "name", "code" and "flag".
    QVariantMap toVariant() const;
    bool operator==(const CountryRecord&) const = default;
};

// The countries of the picker, home country first.
const std::vector<CountryRecord>& countryPickerCountries();
// The record in a sheet result; none when the sheet was closed without a choice.
std::optional<CountryRecord> countryFromVariant(const QVariant& value);

// One row: the flag at the start (22 px), the name, the code in bold at the end. A click closes the sheet that
// holds it with its country.
class CountryPickerRow : public QWidget {
    Q_OBJECT
public:
    explicit CountryPickerRow(CountryRecord country, QWidget* parent = nullptr);
    const CountryRecord& country() const { return m_country; }

signals:
    void picked(const CountryRecord& country);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    CountryRecord m_country;
    bool m_hovered = false;
};

// The content of the country sheet of the registration form:
//   auto* sheet = BottomSheet::open(this, new CountryPickerList);
//   if (auto country = countryFromVariant(co_await sheet->result())) ...
class CountryPickerList : public QWidget {
    Q_OBJECT
public:
    explicit CountryPickerList(QWidget* parent = nullptr);
};

// A small painted flag for a dialling code (emoji flags do not render everywhere); null for an unknown code.
QPixmap countryFlagPixmap(const QString& code, int height);
