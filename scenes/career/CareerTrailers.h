#pragma once
// The career trailers, by trailer index: every one a ten-metre semi-trailer of the vehicle
// package (rigid body, kingpin joint with no connected body, wheels and trailer component
// off, "Trailer Attach Point" at the front with its coupling trigger and follow-camera
// distances, the guide line's end), tagged "Trailer", hidden until the mission script
// places and shows the level's one. Their loads ride on them as low-poly meshes:
//    4  car transporter: cars on the upper deck, three slots for loaded cars on the lower
//       deck, two prison-cage slots (CarTransportTrailer)
//    7  oil tanker
//    8  wood trailer: a log pile shown in the third level of a mode (TrailerNew1) and
//       three timber bundles with their slots (WoodTrailer)
//    9  pipe trailer: pipes on the front half (EPollTrailer), two animal-cage slots on the
//       rear half behind a ramp door (AnimalTrailer)
//   10  desert oil tanker (DessertOilTrailer)
//   11  log trailer loaded with logs
//   0..3, 5, 6  plain flatbeds
// Also made here: the display-only tanker and the filling pipe of the tanker filling point
// (gm.oilTrailerFake, gm.oilSmallPipeAnim with its bool "oilYes"), the three cars to be
// loaded (gm.loadingCars) and the transporter's slots for them (gm.transportTruckPos).
#include <vector>

namespace haulage {

class GameManager;
class GameObject;
class Transform;

// Fills gm.allTrailer_Truck[0..11] and the filling-point and car-loading fields, under
// `parent`; returns the twelve trailers by index. When City level index 1 is already built
// into gm.cityLevels, the filling point stands at its tanker-filling pose; otherwise call
// PlaceOilFillingPoint once it is.
std::vector<GameObject*> BuildCareerTrailers(GameManager& gm, Transform* parent);

// Stands the display-only tanker behind a truck standing at `truckPose` (kingpin on the
// truck's fifth wheel) and the filling pipe over its filler.
void PlaceOilFillingPoint(GameManager& gm, const Transform& truckPose);

}  // namespace haulage
