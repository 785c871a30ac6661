// The duplicate check runs before Add Details, however Add Details is
// pressed: by the mouse, by Tab and then Enter or Space, by its access key,
// and by a screen reader's press action, which moves no focus of its own.
#include "fixture.h"
#include "widget_input.h"

namespace publisher::testing {
namespace {

using deskset::testing::PressWay;

class AddDetailsWayTest : public DeskTest, public ::testing::WithParamInterface<PressWay> {};

TEST_P(AddDetailsWayTest, AStoredCodeIsRefusedBeforeTheTitleIsAdded) {
  addTitle("B101", {1000, 120, 640, 360, 76800});
  start();
  form2.NRecord->trigger();
  makeActive(form3);
  const QString title[] = {"B101", "Meera Joshi", "5 Lake Road, Nashik", "Quiet Hills", "2004-06-01", "120", "45"};
  QLineEdit* boxes[] = {form3.Text1, form3.Text2, form3.Text3, form3.Text4, form3.Text5, form3.Text6, form3.Text7};
  for (int i = 0; i < 7; ++i) boxes[i]->setText(title[i]);
  deskset::testing::focusInto(form3.Text1);
  dialogs.clear();
  deskset::testing::pressBy(GetParam(), form3.Command1);
  ASSERT_FALSE(dialogs.texts().isEmpty());
  EXPECT_EQ(dialogs.texts().first(), "Duplicate");
  EXPECT_EQ(countsOf("B101").size(), 1u);
  EXPECT_EQ(db.rows("select Author_name from publisher where code = 'B101'"),
            (QVector<QVariantList>{{"Anand Deshmukh"}}));
}

INSTANTIATE_TEST_SUITE_P(NewTitle, AddDetailsWayTest, ::testing::ValuesIn(deskset::testing::kPressWays),
                         [](const auto& info) { return std::string(deskset::testing::pressWayName(info.param)); });

}  // namespace
}  // namespace publisher::testing
