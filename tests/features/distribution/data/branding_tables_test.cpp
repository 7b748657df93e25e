/*
 * Pins two fixed tables, brand colours and medical specialties, by their size, their first and
 * last entries and a rule that each entry has to meet. The lookups that read them are tried with
 * known values and with values they must refuse.
 */
#include "features/distribution/data/brand_color_palette.h"
#include "features/distribution/data/medical_specialty_catalog.h"

#include <gtest/gtest.h>

namespace {

TEST(BrandColors, EveryPaletteEntryReadsAsAnOpaqueColourAndOtherTextsDoNot) {
    ASSERT_EQ(brandColorPalette().size(), 12);
    EXPECT_EQ(brandColorPalette().first(), defaultBrandColor());
    EXPECT_EQ(brandColorPalette().last(), QStringLiteral("#4F46E5"));
    for (const QString& hex : brandColorPalette()) {
        const QColor colour = colorFromBrandHex(hex);
        EXPECT_TRUE(colour.isValid()) << hex.toStdString();
        EXPECT_EQ(colour.alpha(), 255) << hex.toStdString();
        // QColor writes its name in lower case, so it is raised before comparing; the palette
        // itself must be in capitals.
        EXPECT_EQ(colour.name(QColor::HexRgb).toUpper(), hex) << hex.toStdString();
    }
    const QColor first = colorFromBrandHex(QStringLiteral("#0A5C8E"));
    // Read pairwise from hex: 0A is 10, 5C is 92, 8E is 142.
    EXPECT_EQ((std::tuple{first.red(), first.green(), first.blue()}), (std::tuple{10, 92, 142}));
    // No hash, five digits, seven digits, letters beyond F and a doubled hash all give an invalid
    // colour.
    for (const char* bad : {"", "0A5C8E", "#0A5C8", "#0A5C8EE", "#GGGGGG", "##0A5C8"})
        EXPECT_FALSE(colorFromBrandHex(QString::fromLatin1(bad)).isValid()) << bad;
}

TEST(MedicalSpecialties, CatalogHoldsThirtySevenUniqueKeysFromFamilyMedicineToOther) {
    const SpecialtyMap& catalog = medicalSpecialtyCatalog();
    ASSERT_EQ(catalog.size(), 37u);
    EXPECT_EQ(catalog.front().key, QStringLiteral("family_medicine"));
    EXPECT_EQ(catalog.back(), (SpecialtyEntry{QStringLiteral("other"), QStringLiteral("Other / أخرى")}));
    QSet<QString> keys;
    for (const SpecialtyEntry& e : catalog) {
        keys.insert(e.key);
        EXPECT_TRUE(e.label.contains(QStringLiteral(" / "))) << e.key.toStdString();
    }
    // A set drops duplicates, so 37 keys here means that no key occurs twice.
    EXPECT_EQ(keys.size(), 37);
    EXPECT_EQ(specialtyLabelFor(catalog, QStringLiteral("orthopedics")),
              QStringLiteral("Orthopedics & Traumatology / العظام والإصابات"));
    EXPECT_TRUE(specialtyLabelFor(catalog, QStringLiteral("astrology")).isEmpty());
}

}  // namespace
