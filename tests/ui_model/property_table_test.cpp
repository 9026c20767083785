// The controls' property tables: designs read back as the very text they were stored as, every
// property set by name from that text, setting by name doing what the setter does, and names or
// values a control cannot take refused.
#include "ui/property_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ui/container.h"
#include "ui/flat_button.h"
#include "ui/header.h"
#include "ui/label.h"
#include "ui/line.h"
#include "ui/progress.h"

namespace nimbra::ui {
namespace {

// Drives the property tables of six control kinds through the same checks. Kinds() describes each
// kind by its table's names, a stored design and two functions: one loads a bag into a new control
// and saves it, the other sets one property by name and saves. The first two tests loop over these
// kinds, and the later ones compare setting by name with the setters, the reported changes and the
// refusals. A control saves just what differs from its defaults, so the designs must keep every
// value away from its default and in the table's order.
const FontInfo kFont{"Tahoma", 8.25};

// One control kind as the tests drive it: a new control that loads a bag, or that is set by name,
// and what it stores afterwards.
struct Kind {
  const char* name;
  // Compared with the names the design covers, so a property added to a table but not to the
  // design below makes a test fail.
  std::vector<std::string> properties;  // the table's names
  // Every property away from its default, as designs store it (written by the controls before
  // they shared their tables).
  std::string design;
  // Takes a bag through a new control and back, with no property set by name on the way.
  std::function<PropertyBag(const PropertyBag&)> loadAndSave;
  // Returns what the control stores after the call; the status goes out through the pointer, as
  // the return value is taken.
  std::function<PropertyBag(const std::string&, const std::string&, ApplyStatus*)> applyAndSave;
};

// Serves the models that have a Save member. Labels, headers and lines are saved by free
// functions, so their entries fill a bag themselves.
template <typename Model>
PropertyBag SavedBy(const Model& model) {
  PropertyBag bag;
  model.Save(bag);
  return bag;
}

// The result's type differs from control to control by its change. Taking out the status, which
// they share, lets one function signature in Kind serve them all.
template <typename Change>
ApplyStatus StatusOf(const ApplyResult<Change>& result) {
  return result.status;
}

std::vector<Kind> Kinds() {
  std::vector<Kind> kinds;
  // In stored text %25 is a percent sign and %0A a line break, so this caption stays on one line;
  // the second "=" in it belongs to the value. BackColorAll=4 stands beside BackColor=5, and
  // loading must keep the two apart.
  kinds.push_back(Kind{
      "button", ButtonModel::Properties().Names(),
      "Picture=pic\nFont_Normal=Verdana;10\nFont_Pressed=Verdana;11;italic\n"
      "Font_Over=Verdana;12;underline\nForeColor_Normal=1\nForeColor_Over=2\nForeColor_Pressed=3\n"
      "Border_Normal=0\nBorder_Over=21\nBorder_Pressed=22\nTextAlign=0\nPictureAlign=1\n"
      "PictureMaskColor=10\nBackColor=5\nOffset_X=-2\nOffset_Y=4464\nPicture_W=20\nPicture_H=24\n"
      "Padding=3\nCaption=Line 1%25%0Aline=2\nEnabled=False\nFont=Arial;9;bold\nDefaultOK=True\n"
      "OutlookStyle=True\nToggle=True\nToggleOn=True\nBackColor_Over=6\nBackColor_Pressed=7\n"
      "FrameBorderColor=8\nFrame=True\nFrameColor=9\nMousePointer=99\nMouseIcon=hand\n"
      "BackColorAll=4\nCharset=0\n",
      [](const PropertyBag& bag) {
        ButtonModel button("fbAll", kFont);
        button.Load(bag);
        return SavedBy(button);
      },
      [](const std::string& name, const std::string& text, ApplyStatus* status) {
        ButtonModel button("fbAll", kFont);
        button.SetToggle(true);  // ToggleOn only takes on a toggle
        *status = StatusOf(button.ApplyText(name, text));
        // The bag holds Toggle besides the property that was set, so the test looks up one name
        // instead of comparing the whole text.
        return SavedBy(button);
      }});
  // The caption holds a backslash and an n as two characters. They are stored unchanged, since the
  // line break is made by LabelText and not by the bag.
  kinds.push_back(Kind{
      "label", LabelPropertyTable().Names(),
      "BackColor=11\nForeColor=12\nBorder=0\nCaption=Tools\\nmore\nFont=Arial;14;strikethrough\n"
      "TextAlign=2\nFrame=True\nFrameColor=13\nPadding_X=4\nPadding_Y=5\nVerticalAlign=8\n"
      "Multiline=True\nTextBevel=2\nBevelColor=14\nUseMnemonic=False\n",
      [](const PropertyBag& bag) {
        PropertyBag saved;
        SaveLabel(LoadLabel(bag, "flAll", kFont, SystemColour(kWindowText)), "flAll", kFont, saved);
        return saved;
      },
      [](const std::string& name, const std::string& text, ApplyStatus* status) {
        // Button text is the stored default for ForeColor. Starting from another colour would put
        // ForeColor into the bag without its being set.
        LabelProperties label = NewLabel("flAll", kFont, SystemColour(kButtonText));
        *status = StatusOf(LabelPropertyTable().ApplyText(label, name, text));
        PropertyBag saved;
        SaveLabel(label, "flAll", kFont, saved);
        return saved;
      }});
  kinds.push_back(
      Kind{"header", HeaderPropertyTable().Names(),
           "Caption=General:\nForeColor=15\nBackColor=16\nFont=Arial;10;bold\nLineGap=9\n",
           [](const PropertyBag& bag) {
             PropertyBag saved;
             // The same name and font go to loading and saving, because both act as defaults: the
             // name for Caption, kFont for Font. A mismatch would store properties nobody changed.
             SaveHeader(LoadHeader(bag, "fhAll", kFont), "fhAll", kFont, saved);
             return saved;
           },
           [](const std::string& name, const std::string& text, ApplyStatus* status) {
             HeaderProperties header = NewHeader("fhAll", kFont);
             *status = StatusOf(HeaderPropertyTable().ApplyText(header, name, text));
             PropertyBag saved;
             SaveHeader(header, "fhAll", kFont, saved);
             return saved;
           }});
  kinds.push_back(Kind{"line", LinePropertyTable().Names(), "Orientation=1\n",
                       [](const PropertyBag& bag) {
                         PropertyBag saved;
                         SaveLine(LoadLine(bag), saved);
                         return saved;
                       },
                       [](const std::string& name, const std::string& text, ApplyStatus* status) {
                         LineProperties line;
                         *status = StatusOf(LinePropertyTable().ApplyText(line, name, text));
                         PropertyBag saved;
                         // SaveLine takes the orientation alone, while the table works on a
                         // LineProperties, so the field is handed over here.
                         SaveLine(line.Orientation, saved);
                         return saved;
                       }});
  kinds.push_back(
      Kind{"progress", ProgressModel::Properties().Names(),
           "Max=300\nMin=-20\nValue=150\nColorTop=10354650\nColorBottom=2599793\n"
           "ColorTopEdge=14024687\nColorBottomEdge=1805664\nColorBgTop=14737632\n"
           "ColorBgBottom=7631988\nColorBgTopEdge=8421504\nColorBgBottomEdge=15856113\n",
           [](const PropertyBag& bag) {
             ProgressModel bar;
             bar.Load(bag);
             return SavedBy(bar);
           },
           [](const std::string& name, const std::string& text, ApplyStatus* status) {
             // A new bar refuses a Value of 101, so without more room the design's 150 would come
             // back as kRefusedValue. Setting Max by name then replaces the 1000 with 300.
             ProgressModel bar;
             bar.SetMax(1000);  // room for the design's Value
             *status = StatusOf(ProgressModel::Properties().ApplyText(bar, name, text));
             return SavedBy(bar);
           }});
  // EnableScroll is on by default, so False is the value that gets stored.
  kinds.push_back(Kind{"container", ContainerModel::Properties().Names(),
                       "BackColor=17\nPaddingBottom=12\nEnableScroll=False\n",
                       [](const PropertyBag& bag) {
                         ContainerModel container;
                         container.Load(bag);
                         return SavedBy(container);
                       },
                       [](const std::string& name, const std::string& text, ApplyStatus* status) {
                         ContainerModel container;
                         *status = StatusOf(
                             ContainerModel::Properties().ApplyText(container, name, text));
                         return SavedBy(container);
                       }});
  return kinds;
}

TEST(PropertyTables, ADesignReadsBackAsTheTextItWasStoredAs) {
  for (const Kind& kind : Kinds()) {
    // The whole text is compared, so a property that is lost, moved to another place or written in
    // another form shows up.
    EXPECT_EQ(kind.design, kind.loadAndSave(PropertyBag::Parse(kind.design)).Serialise())
        << kind.name;
  }
}

TEST(PropertyTables, EveryPropertySetByNameFromTextIsStoredAsThatText) {
  for (const Kind& kind : Kinds()) {
    // A copy of the entries, so that one more can be added for the button.
    std::vector<PropertyBag::Entry> entries = PropertyBag::Parse(kind.design).entries();
    // The one property the full design leaves at its default, since OK wins over Cancel.
    if (std::string(kind.name) == "button") entries.push_back({"DefaultCancel", "True"});
    // A set, since the comparison after the loop asks which names were tried and not in what
    // order.
    std::set<std::string> covered;
    for (const PropertyBag::Entry& entry : entries) {
      covered.insert(entry.name);
      // Starts as a failure, so a function that forgets to write the status cannot pass.
      ApplyStatus status = ApplyStatus::kUnknownName;
      const PropertyBag saved = kind.applyAndSave(entry.name, entry.value, &status);
      EXPECT_EQ(ApplyStatus::kApplied, status) << kind.name << " " << entry.name;
      // The fallback text differs from every value used here, so a property that was not saved
      // fails instead of matching.
      EXPECT_EQ(entry.value, saved.ReadText(entry.name, "(not stored)"))
          << kind.name << " " << entry.name;
      // Loaded alone, the property is stored alone again.
      PropertyBag alone;
      alone.WriteText(entry.name, entry.value, "");
      // Loading does not apply the checks of setting by name: the bar takes Value=150 without a
      // Max, and the button keeps ToggleOn=True without Toggle.
      EXPECT_EQ(entry.value, kind.loadAndSave(alone).ReadText(entry.name, "(not stored)"))
          << kind.name << " " << entry.name;
    }
    EXPECT_EQ(std::set<std::string>(kind.properties.begin(), kind.properties.end()), covered)
        << kind.name;
  }
}

TEST(ButtonProperties, SettingByNameDoesWhatTheSetterDoes) {
  struct Case {
    const char* name;
    const char* text;
    // Brings both buttons into the same state first. A nullptr makes an empty function, which must
    // be tested before the call because calling it would throw.
    std::function<void(ButtonModel&)> before;
    std::function<ButtonChange(ButtonModel&)> setter;
  } cases[] = {
      {"Caption", "&Go", nullptr, [](ButtonModel& b) { return b.SetCaption("&Go"); }},
      {"Font", "Arial;10;bold", nullptr,
       [](ButtonModel& b) {
         return b.SetFont(FontInfo{"Arial", 10, true});
       }},
      {"BackColorAll", "255", nullptr, [](ButtonModel& b) { return b.SetBackColorAll(255); }},
      {"OutlookStyle", "True", nullptr, [](ButtonModel& b) { return b.SetOutlookStyle(true); }},
      {"Border_Over", "5", [](ButtonModel& b) { b.SetOutlookStyle(true); },
       [](ButtonModel& b) { return b.SetBorder_Over(5); }},
      {"Enabled", "False", nullptr, [](ButtonModel& b) { return b.SetEnabled(false); }},
      {"ToggleOn", "True", nullptr, [](ButtonModel& b) { return b.SetToggleOn(true); }},
      {"ToggleOn", "True", [](ButtonModel& b) { b.SetToggle(true); },
       [](ButtonModel& b) { return b.SetToggleOn(true); }},
      {"DefaultCancel", "True", [](ButtonModel& b) { b.SetDefaultOK(true); },
       [](ButtonModel& b) { return b.SetDefaultCancel(true); }},
      {"Offset_X", "70000", nullptr, [](ButtonModel& b) { return b.SetOffset_X(70000); }},
      {"Picture_H", "20", nullptr, [](ButtonModel& b) { return b.SetPicture_H(20); }},
  };
  for (const Case& c : cases) {
    // Both buttons get the same name and font, so any difference in what they store comes from the
    // way the property was set.
    ButtonModel byName("fb", kFont);
    ButtonModel bySetter("fb", kFont);
    if (c.before) {
      c.before(byName);
      c.before(bySetter);
    }
    const ApplyResult<ButtonChange> applied = byName.ApplyText(c.name, c.text);
    const ButtonChange change = c.setter(bySetter);
    // Applied means the name was known and the value readable, not that the button took it over.
    // ToggleOn on a button that is no toggle is reported as applied too, and so is DefaultCancel
    // after DefaultOK.
    EXPECT_TRUE(applied.applied()) << c.name;
    EXPECT_EQ(change, applied.change) << c.name;
    // The look is compared by itself because it is not among the stored properties.
    EXPECT_EQ(bySetter.look(), byName.look()) << c.name;
    EXPECT_EQ(SavedBy(bySetter).Serialise(), SavedBy(byName).Serialise()) << c.name;
  }
}

TEST(PropertyTables, EachChangeIsTheOneItsTableGives) {
  HeaderProperties header = NewHeader("fh", kFont);
  // A new font changes the caption's width, which PlanHeader needs as an argument, so the header
  // must measure again. LineGap enters the plan as it is and needs just a redraw.
  EXPECT_EQ(HeaderChange::kMeasure,
            HeaderPropertyTable().ApplyText(header, "Font", "Arial;9").change);
  EXPECT_EQ(HeaderChange::kRedraw, HeaderPropertyTable().ApplyText(header, "LineGap", "7").change);
  ProgressModel bar;
  // Value moves the end of the fill and has a change of its own, while Max asks for a full redraw.
  EXPECT_EQ(ProgressChange::kFillEnd,
            ProgressModel::Properties().ApplyText(bar, "Value", "30").change);
  EXPECT_EQ(ProgressChange::kRedraw,
            ProgressModel::Properties().ApplyText(bar, "Max", "60").change);
  ContainerModel container;
  // "0" is read as False, though the bag writes the word. The refusal test below shows that "yes"
  // is not read.
  EXPECT_EQ(ContainerChange::kScrollBar,
            ContainerModel::Properties().ApplyText(container, "EnableScroll", "0").change);
  EXPECT_FALSE(container.EnableScroll());
  // The line above left scrolling off, so this call really switches it and must report the same
  // change as setting by name did.
  EXPECT_EQ(ContainerChange::kScrollBar, container.SetEnableScroll(true));
  EXPECT_EQ(ContainerChange::kStored,
            ContainerModel::Properties().ApplyText(container, "PaddingBottom", "3").change);
}

TEST(PropertyTables, RefusedNamesAndValuesChangeNothing) {
  struct Case {
    const char* name;
    // 2147483648 is one more than a signed 32-bit number holds and 4294967296 one more than an
    // unsigned one, so neither may wrap round to a usable value. A font needs a size after its
    // name, and an unknown style word spoils the whole text.
    const char* text;
    ApplyStatus status;
  } buttonCases[] = {
      {"Colour", "1", ApplyStatus::kUnknownName},
      {"caption", "x", ApplyStatus::kUnknownName},  // names are exact
      {"", "", ApplyStatus::kUnknownName},
      {"Padding", "wide", ApplyStatus::kUnreadableValue},
      {"Padding", "2147483648", ApplyStatus::kUnreadableValue},
      {"Padding", "", ApplyStatus::kUnreadableValue},
      {"Enabled", "yes", ApplyStatus::kUnreadableValue},
      {"BackColor", "-1", ApplyStatus::kUnreadableValue},
      {"BackColorAll", "4294967296", ApplyStatus::kUnreadableValue},
      {"Font", "Arial", ApplyStatus::kUnreadableValue},
      {"Font", "Arial;9;heavy", ApplyStatus::kUnreadableValue},
  };
  ButtonModel button("fb", kFont);
  // Taken once before the loop. All cases share one button, so a change left behind by a refused
  // call would also show in the cases after it.
  const std::string before = SavedBy(button).Serialise();
  for (const Case& c : buttonCases) {
    EXPECT_EQ(c.status, button.ApplyText(c.name, c.text).status) << c.name << "=" << c.text;
    EXPECT_EQ(before, SavedBy(button).Serialise()) << c.name << "=" << c.text;
  }
  EXPECT_EQ(kLookNormal, button.look());

  // Values the progress bar's setters refuse: Min not below Max, Value above Max.
  ProgressModel bar;
  const ProgressTable& table = ProgressModel::Properties();
  // kRefusedValue differs from kUnreadableValue: the text is a proper number, but the setter turns
  // it down. Min must be below Max, so 100 fails against a Max of 100.
  EXPECT_EQ(ApplyStatus::kRefusedValue, table.ApplyText(bar, "Min", "100").status);
  EXPECT_EQ(ApplyStatus::kRefusedValue, table.ApplyText(bar, "Value", "101").status);
  EXPECT_EQ(0, bar.Min());
  EXPECT_EQ(0, bar.Value());
  // 99 is the largest Min that this Max allows. Value is still 0 and so lies below the new Min,
  // which does not stop the call.
  EXPECT_TRUE(table.ApplyText(bar, "Min", "99").applied());
}

}  // namespace
}  // namespace nimbra::ui
