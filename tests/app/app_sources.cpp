// The parts of vorkel-sim under test, compiled into the test program: the
// program's own main() and its curses screen stay out.
#include "app/expectation.cpp"
#include "app/frames.cpp"
#include "app/hud_rows.cpp"
#include "app/json_writer.cpp"
#include "app/key_label.cpp"
#include "app/map_svg.cpp"
#include "app/options.cpp"
#include "app/script.cpp"
#include "app/state_json.cpp"
#include "app/text.cpp"
#include "app/vessel_lookup.cpp"
#include "app/world_path.cpp"
