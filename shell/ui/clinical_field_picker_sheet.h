#pragma once

#include <QAbstractListModel>
#include <QCoro/QCoroTask>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

class QLineEdit;
class QListView;

// One specialty: its key (sent to the server) and the label shown.
struct SpecialtyEntry {
    QString key;
    QString label;
    bool operator==(const SpecialtyEntry&) const = default;
};
using SpecialtyMap = std::vector<SpecialtyEntry>;  // in display order

// The entries whose label contains the search text, ignoring case (the key is not searched), in order.
SpecialtyMap filterSpecialties(const SpecialtyMap& all, const QString& search);

// The list behind the sheet: the filtered entries.
class SpecialtyListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { KeyRole = Qt::UserRole + 1 };
    explicit SpecialtyListModel(SpecialtyMap all, QObject* parent = nullptr);

    void setSearch(const QString& search);
    const SpecialtyMap& shown() const { return m_shown; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    SpecialtyMap m_all;
    SpecialtyMap m_shown;
};

// The searchable specialty sheet (85 % of the window high): a search field and the matching entries; a click
// on an entry closes the sheet with it. Open it with openSpecialtyPicker.
class SpecialtyPickerSheet : public QWidget {
    Q_OBJECT
public:
    // englishHint differs by opener ("Search specialties..." or "Search clinical specialties..."); the Arabic
    // hint is always "البحث في التخصصات...".
    SpecialtyPickerSheet(SpecialtyMap specialties, bool arabic, QString englishHint, QWidget* parent = nullptr);

    QLineEdit* searchField() const { return m_search; }
    QListView* list() const { return m_list; }
    SpecialtyListModel* model() const { return m_model; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLineEdit* m_search;
    QListView* m_list;
    SpecialtyListModel* m_model;
};

// Shows the sheet over the anchor's window and gives the chosen entry, or none when it was closed without one.
QCoro::Task<std::optional<SpecialtyEntry>> openSpecialtyPicker(QWidget* anchor, SpecialtyMap specialties, bool arabic,
                                                                QString englishHint);
std::optional<SpecialtyEntry> specialtyFromVariant(const QVariant& value);
