// The site map as SVG, read back with a small XML reader: it must be
// well-formed, put every mark where the documents place it, and keep its
// labels apart.
#include "app/map_svg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/site_map.h"
#include "support/temp_world.h"

namespace {

struct Element {
  std::string name;
  std::map<std::string, std::string> attrs;
  std::string text;
  std::vector<std::string> classes;  // of this element and the groups around it
  std::string group;                 // data-name of the nearest group with one
  bool Has(const std::string& cls) const {
    for (const std::string& c : classes)
      if (c == cls) return true;
    return false;
  }
  double Num(const std::string& key) const { return std::stod(attrs.at(key)); }
};

// Reads the elements in document order; fails the test on a tag that does
// not close, an attribute given twice, or text after the root.
std::vector<Element> ParseSvg(const std::string& svg) {
  std::vector<Element> out;
  std::vector<Element> open;
  size_t p = svg.find("<svg");
  EXPECT_NE(p, std::string::npos);
  while (p != std::string::npos && p < svg.size()) {
    size_t lt = svg.find('<', p);
    if (lt == std::string::npos) break;
    if (!open.empty() && lt > p) open.back().text += svg.substr(p, lt - p);
    size_t gt = svg.find('>', lt);
    EXPECT_NE(gt, std::string::npos);
    if (gt == std::string::npos) break;
    std::string tag = svg.substr(lt + 1, gt - lt - 1);
    p = gt + 1;
    if (tag[0] == '/') {
      EXPECT_FALSE(open.empty());
      if (open.empty()) break;
      EXPECT_EQ(tag.substr(1), open.back().name);
      if (open.back().name == "text") out.push_back(open.back());
      open.pop_back();
      continue;
    }
    bool selfClosing = tag.back() == '/';
    if (selfClosing) tag.pop_back();
    Element e;
    size_t nameEnd = tag.find_first_of(" \n");
    e.name = tag.substr(0, nameEnd);
    for (size_t q = nameEnd; q != std::string::npos && q < tag.size();) {
      size_t eq = tag.find('=', q);
      if (eq == std::string::npos) break;
      size_t keyStart = tag.find_first_not_of(" \n", q);
      std::string key = tag.substr(keyStart, eq - keyStart);
      size_t end = tag.find('"', eq + 2);
      EXPECT_EQ(e.attrs.count(key), 0u) << "attribute given twice: " << key << " in " << tag;
      e.attrs[key] = tag.substr(eq + 2, end - eq - 2);
      q = end + 1;
    }
    for (const Element& g : open) {
      e.classes.insert(e.classes.end(), g.classes.begin(), g.classes.end());
      if (g.attrs.count("data-name")) e.group = g.attrs.at("data-name");
    }
    if (e.attrs.count("class")) {
      std::string cls = e.attrs["class"];
      for (size_t a = 0, b; a < cls.size(); a = b + 1) {
        b = cls.find(' ', a);
        if (b == std::string::npos) b = cls.size();
        e.classes.push_back(cls.substr(a, b - a));
      }
    }
    if (e.attrs.count("data-name")) e.group = e.attrs["data-name"];
    if (selfClosing) {
      out.push_back(e);
    } else {
      if (e.name != "text") out.push_back(e);
      open.push_back(e);
    }
  }
  EXPECT_TRUE(open.empty()) << "unclosed " << (open.empty() ? "" : open.back().name);
  return out;
}

// The Vorkel's site as the documents give it: the airlock box x -3..3,
// y 0..4, z -7..7; the six release positions (2.0, 3.3), (2.0, 4.8),
// (0.5, 3.3), (0.5, 4.8), (3.5, 3.3), (3.5, 4.8), where a unit rests 2.1 m
// further left; units on all six and a seventh back on the first.
const double kPlaceX[6] = {-0.1, -0.1, -1.6, -1.6, 1.4, 1.4};
const double kPlaceZ[6] = {3.3, 4.8, 3.3, 4.8, 3.3, 4.8};

app::SiteVessel Vessel(const std::string& name, const std::string& cls, app::SiteKind kind,
                       double x, double z) {
  app::SiteVessel v;
  v.name = name;
  v.className = cls;
  v.kind = kind;
  v.x = x;
  v.z = z;
  v.distance = std::hypot(x, z);
  v.size = kind == app::SiteKind::Ship ? 5 : 0.6;
  return v;
}

app::SiteMap MissionSite() {
  app::SiteMap m;
  m.valid = true;
  m.time = 102.4;
  m.focus = "UMmu_Capt-Ann_Lee";
  m.site = "Miner1";
  m.headingDeg = 0;
  m.airlock = {true, -3, 3, 0, 4, -7, 7, true};
  m.hasSlot = true;
  m.slotZ = 1.65;
  for (int i = 0; i < 6; ++i) {
    m.placeX.push_back(kPlaceX[i]);
    m.placeZ.push_back(kPlaceZ[i]);
  }
  m.nextPlace = 1;
  app::SiteVessel ship = Vessel("Miner1", "Vorkel", app::SiteKind::Ship, 0, 0);
  ship.site = true;
  m.vessels.push_back(ship);
  for (int i = 0; i < 7; ++i)
    m.vessels.push_back(Vessel("CARG0" + std::to_string(i + 1), "UCGO\\Cargos\\CargoRock",
                               app::SiteKind::Cargo, kPlaceX[i % 6], kPlaceZ[i % 6]));
  app::SiteVessel crew = Vessel("UMmu_Capt-Ann_Lee", "UMmu", app::SiteKind::Crew, -8, -2);
  crew.focus = true;
  m.vessels.push_back(crew);
  m.vessels.push_back(Vessel("Miner2", "Vorkel", app::SiteKind::Ship, -20, 0));
  m.vessels.push_back(Vessel("Far1", "Lander", app::SiteKind::Other, 3000, 4000));
  m.docks.push_back({"Miner1", "Miner2", 0, 0});
  return m;
}

struct Frame {
  double scale, ox, oy;
  double X(double x) const { return ox + x * scale; }
  double Y(double z) const { return oy - z * scale; }
};

Frame FrameOf(const std::vector<Element>& els) {
  const Element& root = els.front();
  EXPECT_EQ(root.name, "svg");
  return {root.Num("data-px-per-m"), root.Num("data-origin-x"), root.Num("data-origin-y")};
}

TEST(MapSvg, MarksStandWhereTheDocumentsPutThem) {
  std::vector<Element> els = ParseSvg(app::MapSvg(MissionSite()));
  Frame f = FrameOf(els);
  // The whole site in view at a legible scale, though a vessel stands 5 km off.
  EXPECT_GT(f.scale, 20);
  int cargo = 0, places = 0, next = 0, airlock = 0, crew = 0, offSite = 0, docks = 0;
  for (const Element& e : els) {
    if (e.Has("airlock") && e.name == "rect") {
      ++airlock;
      EXPECT_NEAR(e.Num("x"), f.X(-3), 0.2);
      EXPECT_NEAR(e.Num("x") + e.Num("width"), f.X(3), 0.2);
      EXPECT_NEAR(e.Num("y"), f.Y(7), 0.2);  // ahead is up the page
      EXPECT_NEAR(e.Num("y") + e.Num("height"), f.Y(-7), 0.2);
    }
    if (e.Has("place")) {
      int i = std::stoi(e.attrs.at("data-index"));
      ++places;
      EXPECT_NEAR(e.Num("cx"), f.X(kPlaceX[i]), 0.2) << i;
      EXPECT_NEAR(e.Num("cy"), f.Y(kPlaceZ[i]), 0.2) << i;
      if (e.Has("next")) {
        ++next;
        EXPECT_EQ(i, 1);
      }
    }
    if (e.Has("cargo") && e.name == "rect") {
      int i = std::stoi(e.group.substr(4)) - 1;
      ++cargo;
      EXPECT_NEAR(e.Num("x") + e.Num("width") / 2, f.X(kPlaceX[i % 6]), 0.2) << e.group;
      EXPECT_NEAR(e.Num("y") + e.Num("height") / 2, f.Y(kPlaceZ[i % 6]), 0.2) << e.group;
    }
    if (e.Has("crew") && e.name == "circle" && !e.attrs.count("fill-opacity") &&
        e.attrs.at("fill") != "none") {
      ++crew;
      EXPECT_NEAR(e.Num("cx"), f.X(-8), 0.2);
      EXPECT_NEAR(e.Num("cy"), f.Y(-2), 0.2);
    }
    if (e.Has("far") && e.name == "g") {
      ++offSite;
      EXPECT_TRUE(e.group == "Miner2" || e.group == "Far1") << e.group;
    }
    if (e.Has("dock")) ++docks;
  }
  EXPECT_EQ(airlock, 1);
  EXPECT_EQ(places, 6);
  EXPECT_EQ(next, 1);
  EXPECT_EQ(cargo, 7);
  EXPECT_EQ(crew, 1);
  EXPECT_EQ(offSite, 2);  // beyond the site: arrows at the edge, not points
  EXPECT_EQ(docks, 1);    // to Miner2's arrow
}

TEST(MapSvg, LabelsNameEveryVesselAndOverlapNoOther) {
  std::vector<Element> els = ParseSvg(app::MapSvg(MissionSite()));
  struct Box {
    std::string text;
    double x0, y0, x1, y1;
  };
  std::vector<Box> labels;
  for (const Element& e : els) {
    if (!e.Has("label")) continue;
    double x = e.Num("x"), y = e.Num("y");
    labels.push_back({e.text, x, y - app::kLabelFontPx,
                      x + static_cast<double>(e.text.size()) * app::kLabelCharPx, y});
  }
  // CARG07 stands on CARG01 (the seventh unit on the first place): one
  // label for the square, naming both, the bottom one first.
  for (const char* name :
       {"Miner1", "stack: CARG01, CARG07 on top", "CARG02", "CARG03", "CARG04", "CARG05", "CARG06",
        "UMmu_Capt-Ann_Lee", "Miner2 20 m", "Far1 5000 m", "slot: empty"}) {
    bool found = false;
    for (const Box& b : labels) found = found || b.text == name;
    EXPECT_TRUE(found) << "no label " << name;
  }
  for (size_t i = 0; i < labels.size(); ++i)
    for (size_t j = i + 1; j < labels.size(); ++j) {
      const Box& a = labels[i];
      const Box& b = labels[j];
      bool overlap =
          a.x0 < b.x1 - 0.5 && b.x0 < a.x1 - 0.5 && a.y0 < b.y1 - 0.5 && b.y0 < a.y1 - 0.5;
      EXPECT_FALSE(overlap) << a.text << " and " << b.text;
    }
}

TEST(MapSvg, NamesAreEscaped) {
  app::SiteMap m = MissionSite();
  m.vessels[1].name = "A<&>\"B";
  std::string svg = app::MapSvg(m);
  EXPECT_EQ(svg.find("A<&>"), std::string::npos);
  EXPECT_NE(svg.find("A&lt;&amp;&gt;&quot;B"), std::string::npos);
  ParseSvg(svg);
}

TEST(SiteMap, TheVorkelAnnouncesItsAirlockBox) {
  vorkel_test::TempWorld tw;
  tw.CopyFromSampleWorld("config");
  tw.CopyFromSampleWorld("Meshes");
  tw.CopyFromSampleWorld("Modules");
  tw.CopyFromSampleWorld("Scenarios/CrewDemo.scn");
  std::string error;
  ASSERT_TRUE(tw.world().LoadScenario(tw.Path("Scenarios/CrewDemo.scn"), error)) << error;
  tw.world().Step();
  app::SiteMap m = app::BuildSiteMap(tw.world());
  ASSERT_TRUE(m.valid);
  EXPECT_EQ(m.site, "Miner1");
  ASSERT_TRUE(m.airlock.known);
  EXPECT_DOUBLE_EQ(m.airlock.xMin, -3);
  EXPECT_DOUBLE_EQ(m.airlock.xMax, 3);
  EXPECT_DOUBLE_EQ(m.airlock.yMin, 0);
  EXPECT_DOUBLE_EQ(m.airlock.yMax, 4);
  EXPECT_DOUBLE_EQ(m.airlock.zMin, -7);
  EXPECT_DOUBLE_EQ(m.airlock.zMax, 7);
  EXPECT_NEAR(m.headingDeg, 45, 1e-6);  // HEADING 45 of the scenario
  ASSERT_EQ(m.placeX.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(m.placeX[i], kPlaceX[i], 1e-9);
    EXPECT_NEAR(m.placeZ[i], kPlaceZ[i], 1e-9);
  }
  EXPECT_EQ(m.slotContent, "");
}

// A ship of the module's class of more seats and slots is a Vorkel on the
// map: its site, its slot and its kind.
TEST(SiteMap, AShipOfAnotherClassOfTheModuleIsDrawnAsAVorkel) {
  vorkel_test::TempWorld tw;
  tw.CopyFromSampleWorld("config");
  tw.CopyFromSampleWorld("Meshes");
  tw.CopyFromSampleWorld("Modules");
  tw.WriteFile("Scenarios/Wide.scn",
               "BEGIN_ENVIRONMENT\n  Time 0\nEND_ENVIRONMENT\nBEGIN_FOCUS\n  Ship Wide1\n"
               "END_FOCUS\nBEGIN_SHIPS\nWide1:VorkelWide\n  STATUS Landed Vesta\n  POS 1 2\n"
               "  HEADING 30\nEND\nEND_SHIPS\n");
  std::string error;
  ASSERT_TRUE(tw.world().LoadScenario(tw.Path("Scenarios/Wide.scn"), error)) << error;
  tw.world().Step();
  app::SiteMap m = app::BuildSiteMap(tw.world());
  ASSERT_TRUE(m.valid);
  EXPECT_EQ(m.site, "Wide1");
  EXPECT_TRUE(m.hasSlot);
  EXPECT_TRUE(m.airlock.known);
  ASSERT_FALSE(m.vessels.empty());
  EXPECT_EQ(m.vessels[0].name, "Wide1");
  EXPECT_EQ(m.vessels[0].kind, app::SiteKind::Ship);
}

// The units' squares come before the ships' heading arrows in the document,
// so that no unit before a nose hides its arrow.
TEST(MapSvg, HeadingArrowsAreDrawnAboveTheUnits) {
  std::vector<Element> els = ParseSvg(app::MapSvg(MissionSite()));
  size_t lastUnit = 0, firstHeading = 0;
  for (size_t i = 0; i < els.size(); ++i) {
    if (els[i].Has("cargo") && els[i].name == "rect") lastUnit = i;
    if (els[i].Has("heading") && !firstHeading) firstHeading = i;
  }
  ASSERT_GT(lastUnit, 0u);
  ASSERT_GT(firstHeading, 0u);
  EXPECT_GT(firstHeading, lastUnit);
}

// A ship docked to the site ship is drawn docked at its port: the Vorkel's
// port 0 sits 3.5 m ahead, facing ahead, so two docked nose to nose stand
// 7 m apart facing each other. The host docks ports without moving ships:
// one that truly stands elsewhere says how far.
TEST(SiteMap, ADockedShipIsDrawnDockedAtItsPort) {
  vorkel_test::TempWorld tw;
  std::string error;
  ASSERT_TRUE(tw.LoadSampleScenario("Docked", error)) << error;
  tw.world().Step();
  app::SiteMap m = app::BuildSiteMap(tw.world());
  const app::SiteVessel* other = nullptr;
  for (const app::SiteVessel& v : m.vessels)
    if (v.name == "Miner2") other = &v;
  ASSERT_NE(other, nullptr);
  EXPECT_TRUE(other->docked);
  EXPECT_NEAR(other->x, 0, 1e-6);
  EXPECT_NEAR(other->z, 7, 1e-6);
  EXPECT_NEAR(std::fabs(other->ahead), 3.14159265358979323846, 1e-6);  // facing Miner1
  EXPECT_LT(other->offBy, 0.01);                                       // Docked places them so
  std::vector<Element> els = ParseSvg(app::MapSvg(m));
  bool drawn = false, label = false;
  for (const Element& e : els) {
    if (e.Has("far")) {
      EXPECT_NE(e.group, "Miner2");  // not an arrow at the edge
    }
    if (e.Has("ship") && e.group == "Miner2" && e.name == "polygon") drawn = true;
    if (e.Has("label") && e.text == "Miner2 docked") label = true;
  }
  EXPECT_TRUE(drawn);
  EXPECT_TRUE(label);

  // Undocked, moved 20 m to the left and docked again: drawn at the port all
  // the same, its label telling the true distance.
  sim::Vessel* a = tw.world().FindVessel("Miner1");
  sim::Vessel* b = tw.world().FindVessel("Miner2");
  ASSERT_TRUE(tw.world().Undock(*a, 0));
  tw.world().PlaceVessel(*b, *a, {-20, 0, 0});
  ASSERT_TRUE(tw.world().Dock(*a, 0, *b, 0));
  m = app::BuildSiteMap(tw.world());
  for (const app::SiteVessel& v : m.vessels)
    if (v.name == "Miner2") other = &v;
  EXPECT_NEAR(other->z, 7, 1e-6);
  EXPECT_NEAR(other->offBy, std::hypot(20.0, 7.0), 0.01);
  EXPECT_NE(app::MapSvg(m).find(">Miner2 docked, 21 m off<"), std::string::npos);
}

}  // namespace
