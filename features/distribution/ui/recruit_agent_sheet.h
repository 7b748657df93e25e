#pragma once

#include <QWidget>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

class FranchiseController;
class GeographySelector;
class QLabel;
class QLineEdit;
class QPushButton;

// Recruits a downline agent with a sub-commission cut below the recruiter's ceiling and a territory. Its fields
// live only while it is open; a valid submission closes it at once and hands the hire to the controller, whose
// outcome the opening screen shows.
//   RecruitAgentSheet::open(this, isArabic(), commissionCutCap(franchise->state(), distributor->state()), franchise);
class RecruitAgentSheet : public QWidget {
    Q_OBJECT
public:
    static RecruitAgentSheet* open(QWidget* anchor, bool arabic, double cap, std::shared_ptr<FranchiseController> franchise);

    RecruitAgentSheet(QWidget* anchor, bool arabic, double cap, std::shared_ptr<FranchiseController> franchise);

    // cap - 5 when the cap is above 5, else the cap, with one decimal.
    static QString initialCutText(double cap);

    enum class Outcome { incomplete, invalidCut, aboveCap, busy, sent };
    // The button: checks the form, then closes the sheet and starts the hire. While another hire runs it is off
    // and sends nothing: each hire's login reaches its dialog before the next hire starts.
    Outcome submit();
    // What a hire would send now.
    nlohmann::ordered_json requestBody(double cut) const;

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* phoneField() const { return m_phone; }
    QLineEdit* cutField() const { return m_cut; }
    GeographySelector* geography() const { return m_geography; }
    QLabel* capNote() const { return m_capNote; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString pick(const char* english, const char* arabic) const;

    QWidget* m_anchor;
    bool m_arabic;
    double m_cap;
    std::shared_ptr<FranchiseController> m_franchise;
    QLineEdit* m_name;
    QLineEdit* m_phone;
    QLineEdit* m_cut;
    QLabel* m_capNote;
    GeographySelector* m_geography;
    QPushButton* m_submit;
    std::optional<int> m_governorateId;
    std::optional<int> m_regionId;
    std::optional<int> m_subRegionId;
};
