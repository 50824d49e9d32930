#pragma once

// Every bound the ray selection's shortcuts rest on, named once, with its proof
// beside it and a static_assert for each inequality between bounds that a proof
// needs: a change that breaks one fails to compile. Comments elsewhere cite a
// bound by its name (RayLength, ClearRun, FarBox, ...), not by a figure.

#include "engine/Kernels.h"

namespace rays {

using kernels::kRayLength;
using kernels::kRayStep;
using kernels::kUlp;

// GridRange. The pruned ray selection rests on bounds derived for pairs of sites
// that are finite, no farther than kMaxCoord from the origin in either
// coordinate, and either equal or at least kMinSeparation apart. A site outside
// that range is a far site (FarAccept and the bounds after it); the candidates of
// a ray's site with its near twins (closer than kMinSeparation but not equal) are
// offered on every ray of the sites concerned, outside the bounds
// (RaySelection.cpp). kMargin and kCellMargin are the relative and absolute
// widening of every grid and disk bound, far above the rounding of the sums and
// products that compute them.
constexpr double kMaxCoord = 8192.0;
constexpr double kMinSeparation = 1.0 / 64.0;
constexpr double kMargin = 1e-9;
constexpr double kCellMargin = 1e-6;
// Cells are never finer than this, so a pair of near twins sits in one cell or
// in two neighbouring ones.
constexpr double kFinestCell = kMinSeparation * 1.01;
static_assert(kFinestCell > kMinSeparation + 2.0 * kCellMargin, "near twins are at most one cell apart");

// Why a candidate can be skipped by one ray's pick (u the ray's site at S, v
// another site at V, d = V - S, R the ray's computed direction E - S):
//
// RayLength. |R| stays within kRayLengthError of 1000: each of the 360 turns
//    rounds by at most two units in the last place of numbers below 1e4, and
//    cos^2 + sin^2 of the step is 1 to within 2^-52. So 1000 stands in for |R|
//    below, to within 3e-12 |R|.
constexpr double kRayLengthError = 3e-9;
static_assert(360.0 * 2.0 * (2.0 * kUlp * 16384.0) < kRayLengthError, "360 turns round by less than RayLength");
// BisectorOffset. The candidate's points lie within kBisectorOffset of the
//    exact bisector of S and V: the quarter turn is 4.37e-8 short of
//    perpendicular, which moves an end 500 out by 2.2e-5, and rounding adds
//    below 1e-6 at these magnitudes, even when the 500 / (|d| / 2) rescaling
//    magnifies it for |d| >= kMinSeparation. A crossing point X of a candidate
//    computed within kPointError (CrossingError) is within kCrossingOffset.
constexpr double kBisectorOffset = 3.5e-5;
static_assert(500.0 * 4.37e-8 + 1e-6 < kBisectorOffset, "the quarter turn's tilt and rounding within BisectorOffset");
// SteepCrossing. A crossing needs tr <= 1, so |numerator| <= |den| (1 + 2^-52),
//    with the numerator |cd| times the distance from S to the candidate's line
//    (at least |d| / 2 - 2e-6) and |den| at most |R| |cd| (sin theta + 5e-16),
//    theta the angle between ray and candidate. Hence
//    sin theta >= |d| / (2 |R|) - 2e-9, which is at least kMinSine for any two
//    distinct sites here: a nearly parallel ray is never accepted, and a site
//    farther than 2 |R| is never crossed at all.
constexpr double kMinSine = 7.8e-6;
static_assert(kMinSeparation / (2.0 * (kRayLength + kRayLengthError)) - 2e-9 >= kMinSine, "SteepCrossing");
// CrossingError. With sin theta >= kMinSine the computed tc and tr are within
//    kParamError of the exact crossing X of ray line and candidate line, so the
//    computed point P is within kPointError of X, X lies on the ray between S
//    and E (to 1e-9 |R|), and the computed dist is |S - X| to within
//    kDistError. So an accepted dist is at most tr * kLongestRay + kDistSlack,
//    and never more than kPickReach.
constexpr double kParamError = 2e-10;
constexpr double kPointError = 2e-7;
constexpr double kDistError = 1.1e-6;
constexpr double kCrossingOffset = 3.6e-5;
constexpr double kLongestRay = 1000.000001;
constexpr double kDistSlack = 1e-5;
constexpr double kPickReach = kLongestRay + kDistSlack;
static_assert(kDistSlack > kDistError + 1e-9 * kLongestRay, "CrossingError: an accepted dist within the slack");
static_assert(kCrossingOffset >= kBisectorOffset + kPointError, "BisectorOffset for a computed crossing");
static_assert(kLongestRay >= kRayLength + kRayLengthError, "RayLength within kLongestRay");
static_assert(kPickReach >= kLongestRay + kDistError, "CrossingError within kPickReach");
// PickDisk. X is within kCrossingOffset of the bisector, so
//    |X - V| <= |X - S| + 2 kCrossingOffset. With X = S + t r (r the unit ray
//    direction), V lies in the disk about S + t r of radius
//    t + 2 kCrossingOffset, and these disks grow with t. So a candidate accepted
//    at dist <= B has V in the disk about S + B' r of radius B' + kDiskSlack,
//    where B' = min(B, kPickReach) + kDiskGrow. A site outside it cannot win or
//    tie, and every site inside it is within 2 B' + kDiskSlack of S. The disk is
//    tested with relative and absolute margins far above rounding.
constexpr double kDiskGrow = 1e-5;
constexpr double kDiskSlack = 1e-3;
static_assert(kDiskGrow >= kDistError, "a dist bound grown by kDiskGrow covers CrossingError");
static_assert(kDiskSlack > 2.0 * kCrossingOffset + kDiskGrow, "PickDisk's slack covers the crossing's offset");
// CandidateReach. A candidate is 1000 long about the midpoint M of S and V (to
//    within 1e-5), so an accepted crossing has X within 500 + 1e-5 of M, and X
//    is within kCrossingOffset of the bisector. The ray line meets the bisector
//    at Y, at an angle whose sine is within 5e-8 of that of SteepCrossing, at
//    least |d| / 2000 - 5e-8, so |X - Y| <= kCrossingOffset / (|d| / 2000 - 5e-8),
//    under 0.08 for |d| >= 1. Y lies t = |d|^2 |R| / (2 d.R) along the ray and
//    |Y - M|^2 = t^2 - |d|^2 / 4; where that exceeds kCandidateReach^2 the ray
//    cannot accept the candidate. The test widens the limit by a relative 1e-6,
//    far above its rounding and the 3e-12 by which |R| differs from 1000.
constexpr double kCandidateReach = 501.0;
static_assert(kCandidateReach > 500.0 + 1e-5 + kCrossingOffset / (1.0 / 2000.0 - 5e-8), "CandidateReach");

// Settling whole runs of rays at once. Consecutive rays of a site mostly pick the
// same candidate, and a ray that repeats its predecessor's pick adds nothing to
// the result, so rays inside a run are skipped when it is proved that each of
// them would pick that candidate again. The proof, for rays k < l of site u at S
// that both pick candidate c (of u and site w), with R_j the float direction of
// ray j:
//
// DeepCrossing. DeepCrossing accepts c on rays k and l: computed tc and tr in
//    [kRunParamMargin, 1 - kRunParamMargin], and gives the computed crossing
//    points P_k, P_l relative to S. l - k <= kLongestRun.
// ClearRun. ClearRun holds: every site V other than u and w, d = V - S, has
//    2 P.d < |d|^2 - 2 kRunMargin |d| for P = P_k and P = P_l, that is P lies
//    more than kRunMargin inside S's side of the exact bisector of S and V. It
//    tests the listed sites when every site within
//    2 (max(|P_k|, |P_l|) + kRunMargin) of S is listed (RunReach says why the
//    others pass), and otherwise the sites in the grid cells that can hold one
//    that fails (ClearOfGrid).
//
// Then every ray j with k < j < l picks c:
// RunTurn. Each turn moves a direction by one step, 0.0175 radians, give or
//    take 3e-12 (RayLength), so the directions of rays k .. l advance
//    monotonically, over at most kLongestRun steps, well under half a turn. Ray
//    j's line therefore crosses c's line at a point X_j of the segment between
//    X_k and X_l, the exact crossings of rays k and l: its tc lies between
//    theirs and |X_j - S| is at most the larger of theirs.
// RunAccepts. CrossingError puts the computed tc, tr within kParamError of the
//    exact ones for rays k and l, and for ray j too once its exact tr is at most
//    1 (SteepCrossing needs only that). Exact tc_j is between tc_k and tc_l, so
//    in [kRunParamMargin - kParamError, 1 - kRunParamMargin + kParamError];
//    exact tr_j = |X_j - S| / |R_j| is at most the larger of tr_k, tr_l times
//    1 + 1e-11 (RayLength), so below 1 - kRunParamMargin + 3e-10; and exact tr_j
//    is at least kMinSine, as for any crossing (SteepCrossing). So ray j's
//    computed tc, tr lie in [0, 1]: it accepts c, at a computed dist at most
//    |X_j - S| + kDistError.
// RunMargin. P_k, P_l are within kPointError of X_k, X_l, so X_k, X_l and S
//    (which is |d| / 2 >= 1/128 inside), and with them the whole triangle
//    S X_k X_l, lie more than kRunMargin - kPointError inside S's side of V's
//    bisector: a side is convex. A candidate c' of u and V that ray j accepts
//    has its computed parameters in [0, 1], so the exact crossing Y_j of the two
//    lines has them within kParamError of that: Y_j is within kCrossingOffset of
//    V's bisector (BisectorOffset, plus kPointError of overshoot) and no more
//    than kPointError behind S along the ray. The ray from S to X_j lies in the
//    triangle, so Y_j is past X_j, by at least the change of distance to the
//    bisector, kRunMargin - kPointError - kCrossingOffset > kRunLead. c' computes
//    a dist of at least |Y_j - S| - kDistError > |X_j - S| + kDistError: it
//    neither wins nor ties with c.
// RunReach. A site farther than 2 (max |X| + kRunMargin) from S has its
//    bisector farther than max |X| + kRunMargin from S, clear of the triangle
//    as c needs, so with a list that reaches that far only listed sites need the
//    test; ClearRun's reach adds kCellMargin for |X| - |P|. Sites equal to S are
//    left out: their candidate is NaN, never accepted. So are the sites of w's
//    group: their candidates are c, or c with its ends swapped, whose exact line
//    is c's, so by RunAccepts each ray of the run accepts the swapped one too, at
//    a dist within kDistError of |X_j - S|, which c' does not reach either.
//    Which of the two a ray picks is decided by their computed dists
//    (SiteWalk::Finish). Near twins of u and far sites are not covered by the
//    bounds and are offered on every ray by the driver; what ClearRun says of
//    them is not relied on.
// RunRounding. The test's own rounding: 2 P.d and the limit are a few products
//    and sums of numbers no larger than |d| max(|d|, 2 |P|) <= 23171^2
//    (coordinates within kMaxCoord, |P| <= kPickReach), so together wrong by
//    under kRunTestError, against a margin 2 kRunMargin |d| >= 3.1e-6
//    (|d| >= kMinSeparation). The margin is kept this small so that sites a
//    thousandth apart, each beyond the other's twin range, still leave runs to
//    settle between their bisectors.
// Ray l itself is covered by the same argument with j = l, X_j = X_l; with k = l
// it proves the pick of a single ray.
constexpr double kRunMargin = 1e-4;
constexpr double kRunParamMargin = 1e-8;
constexpr int kLongestRun = 120;
constexpr double kRunLead = 6e-5;
constexpr double kRunTestError = 1e-6;
static_assert(double(kLongestRun) * kRayStep < 0.75 * 3.14159, "RunTurn: a run turns by well under half a turn");
static_assert(kRunParamMargin > kParamError + 3e-10, "RunAccepts: the run's parameters stay inside [0, 1]");
static_assert(kRunMargin - kPointError - kCrossingOffset > kRunLead, "RunMargin: the lead over c' along the ray");
static_assert(kRunLead > 2.0 * kDistError, "RunMargin: the lead outgrows the dists' rounding");
static_assert(
    2.0 * kRunMargin * kMinSeparation > kRunTestError, "RunRounding: the margin outgrows the test's rounding");
static_assert(2.0 * kMaxCoord * 1.41422 < 23171.0, "RunRounding: the differences of sites within kMaxCoord");

// Proving runs against the sites that bound the cells, not every site in reach.
//
// CellTriangulation. For groups with integer coordinates (all within kMaxCoord,
//    GridRange) inside the frame triangle (-kFrameCoord, -kFrameCoord / 2),
//    (kFrameCoord, -kFrameCoord / 2), (0, kFrameCoord), every difference of two
//    points is at most 2^18 in each coordinate, so an orientation (products up
//    to 2^36) is exact in 64 bits, and an in-circle test's lifts and crosses
//    (up to 2^37) in 64 bits and their three products (up to 2^74) in 128.
//    Among groups alone the differences are at most 2 kMaxCoord = 2^14, the
//    lifts and crosses at most 2^29, and the in-circle sum below 2^60, exact in
//    64 bits. Lawson's flips with exact tests leave a Delaunay triangulation of
//    the groups and the frame's corners.
// CellWitnesses. The cell of S among the groups in range and the frame is the
//    intersection of the sides of the bisectors with its neighbours N(u). Take
//    away w, the candidate's other group: the triangles without w stay Delaunay
//    and the hole is retriangulated among N(w), so S's cell without w is the
//    intersection over N(u) and N(w) but u and w. If P lies more than m inside
//    every one of these sides, the disk about P of radius m lies in that cell,
//    and so inside the side of every other group's bisector too: every site
//    other than u's and w's groups passes ClearRun's test for P in exact terms,
//    with the least margin the tested ones had (RunRounding). The frame's
//    corners are left untested: they lie more than kFrameReach from every site
//    in range, so their bisectors are beyond kFrameReach / 2 from S, and a run's
//    points are within kPickReach of it. Near twins cannot occur (integer
//    groups are at least 1 apart, kMinSeparation), nor far sites in the
//    triangulation (GridRange), whose candidates Finish offers on every ray.
constexpr double kFrameCoord = 131072.0;
constexpr double kFrameReach = kFrameCoord / 2.0 - kMaxCoord * 1.41422;
static_assert(2.0 * kFrameCoord <= 0x1p18 && 1.5 * kFrameCoord + kMaxCoord <= 0x1p18,
    "CellTriangulation: differences within the frame at most 2^18");
static_assert(0x1p18 * 0x1p18 * 2.0 <= 0x1p37 && 3.0 * 0x1p37 * 0x1p37 < 0x1p126,
    "CellTriangulation: lifts and crosses in 64 bits, the in-circle sum in 128");
static_assert(2.0 * kMaxCoord <= 0x1p14 && 3.0 * (2.0 * 0x1p28) * (2.0 * 0x1p28) < 0x1p60,
    "CellTriangulation: an in-circle test among groups in 64 bits");
static_assert(kFrameReach / 2.0 > kPickReach + kRunMargin, "CellWitnesses: the frame's bisectors are out of reach");
static_assert(1.0 >= kMinSeparation, "CellWitnesses: integer groups are never near twins");

// The far bounds, for the candidates of far sites (GridRange). For a candidate
// c with finite ends a, b, let e = b - a and q = S - a as CrossLines computes
// them (the same bits), cross = |q x e| and len = |e| as computed,
// line = cross / len, and size the sum of the absolute coordinates of S, a and
// b (u is kUlp, the unit roundoff).
//
// FarAccept. A ray accepts c only if line <= |R| (1 + 8u). CrossLines computes the
//     numerator of tr as the same bits as cross, and its denominator
//     rdy ex - rdx ey, at most |R| |e| (1 + 2u) by Cauchy-Schwarz; |tr| <= 1
//     then gives cross <= |R| |e| (1 + 4u), and len >= |e| (1 - 2u). This needs
//     tr to be a number: with size below kFarExactSize (and rays no longer
//     than that) no product overflows, and a zero denominator is no crossing.
//     A zero e gives a zero denominator on every ray: such a c is never
//     accepted. Ends that are not finite give NaN or infinite dists, which
//     never win against a best of at most kNoCrossingYet.
// FarFloor. Every dist RayCrossing computes for c that is a number is at least
//     line (1 - 7u) - 9u size, less underflow: the point it measures to is
//     tc e + a with tc in [0, 1], within 5u size of the exact point on e's line
//     (each coordinate rounds twice), so at least line - 5u size from S, to
//     which cross's own rounding adds 3.1u size; the dist's subtraction,
//     squares, sum and root shrink it by at most 3u. Underflow (len at least
//     kFarShortest) moves it by far less than kFarTiny.
// The floor is FarFloorSlack's, below FarFloor's with room for its own rounding;
// FarAccept is tested as line > |R| (1 + kFarSlack). A ray's
// pick has dist below kNoCrossingYet, so a floor at or above it rules c out.
//
// FarBox. Where no ray can accept, by position alone (the box): for sites S and V
//     with every coordinate within kBoxable, where a unit in the last place is
//     at most 1/4, the candidate's computed ends lie within 2 px (8 such units,
//     rotation and rescaling together) of the exactly turned segment, which
//     lies along the bisector of S and V but for the quarter turn's 4.4e-8
//     radians. Ends 1000 apart and 2 px off tilt its line by at most 4e-3
//     radians about a point within 2 px of the midpoint, so the line is at
//     least |d| / 2 (1 - kFarTilt) - 16 from S, d = V - S. A site with a
//     coordinate more than kFarBox (rays + 16) from S's is therefore farther
//     from the line than FarAccept lets any ray reach.
// FarRing. The same in units in the last place: with U the unit in the last
//     place of the largest coordinate magnitude of S, V and the candidate's ends
//     (at most 1/4 within kBoxable + 1000; the ends lie within 501 of the
//     sites' midpoint), the ends lie within 8 U of the exactly turned segment, and the
//     line at least |d| / 2 (1 - kFarTilt) - 16 U from S. By FarFloor every dist
//     a ray computes for the candidate is then at least
//     kFarRingSlope |d| - kFarRingUlps U (FarFloor's own terms, 7u line and
//     9u size with size at most 6 / u U, add at most 54 U): a ray whose best is
//     below that for every site at least |d| away needs none of them.
constexpr double kFarRingSlope = 0.49;
constexpr double kFarRingUlps = 128.0;
constexpr double kFarSlack = 0x1p-40;
constexpr double kFarTiny = 1e-150;
constexpr double kFarShortest = 1e-100;
constexpr double kFarExactSize = 0x1p500;
constexpr double kBoxable = 0x1p50;
constexpr double kFarBox = 4.0;
constexpr double kFarTilt = 1e-2;
// FarFloor's error terms, each far inside the slack that covers them.
static_assert(kFarSlack > 64.0 * (7.0 + 9.0) * kUlp, "the far floor covers FarFloor's rounding with room for its own");
static_assert(kFarTiny < 1e-100 && kFarTiny > 1e-200, "the floor's absolute term covers underflow only");
// FarBox: |d| / 2 (1 - kFarTilt) - 16 > |R| (1 + kFarSlack) for |d| > kFarBox (|R| + 16).
static_assert(kFarBox / 2.0 * (1.0 - kFarTilt) > 1.0 + kFarSlack, "the box's half-width outgrows the rays");
static_assert(kFarBox / 2.0 * (1.0 - kFarTilt) * 16.0 > 16.0, "the box's half-width covers the ends' rounding");
// Coordinates of sites within kBoxable, their boxes and candidates' ends stay
// below 2^51, where a unit in the last place (FarBox's, FarRing's U) is 1/4.
static_assert((kBoxable + 1e6) * kUlp < 0.25, "a unit in the last place near kBoxable is at most 1/4");
static_assert(kFarRingSlope < 0.5 * (1.0 - kFarTilt) * (1.0 - 8.0 * kUlp), "FarRing's slope below the line's");
static_assert(kFarRingUlps >= 16.0 + 54.0 + 1.0, "FarRing's units cover the line's and FarFloor's");

// FarRun. Runs of rays of a far site u at S walked ring by ring (FarRing), with U
// its unit in the last place as FarRing has it, are proved as ClearRun proves
// those of sites in range, but against the listed candidates' own lines, so that
// no bound depends on how far out S is. The site's rays are checked first: no
// longer than kFarRunRay, lengths within a relative kFarLengthSpread of each
// other, and each turn off kRayStep by at most turnErr with kLongestRun turnErr
// below kFarTurnSlack (a turn rounds each coordinate of the new direction by at
// most u (6 |R| + |S|)). Write q = S - a and e = b - a for a candidate's ends a,
// b as CrossLines computes them, n2 = q x e, line = |n2| / |e| (MayPick), and
// u for kUlp.
//
// FarConditioning. For a candidate with line >= kFarRunLine and ends within the
//    box (FarBox: |q| within kFarQ1 and |e| within kFarE1 in the 1-norm), a ray
//    no longer than kFarRunRay computes tc and tr within kFarParamError of the
//    parameters of the exact crossing X of its line with the candidate's: each
//    numerator and den is within 4u of its own size (q and e rounded, two
//    products, a difference), and |den| = line |e| / tr. So the crossing point it
//    computes relative to S, and its dist, are within kFarPointError +
//    kFarPointUlps U of X and of |X - S|.
// FarRunAccepts. Rays k < l pick c in full with DeepCrossing's margin
//    (kRunParamMargin). The turns of rays k .. l add up to under half a turn, so
//    ray j between them meets c's line at X_j on the segment X_k X_l (RunTurn):
//    its exact tc lies between theirs, its exact tr is at most the larger of
//    theirs times the lengths' spread, and it is at least kFarRunLine / kFarRunRay.
//    So ray j accepts c, at a dist at most max |X| plus the point error.
// FarRunMargin. Every listed candidate c' with a floor (FarFloor) within
//    max |P| + margin, margin = kFarRunMargin + kFarRunUlps U, has line >=
//    kFarRunLine, is not of a site at w's position, and has P_k and P_l (and S,
//    by its line) on S's side of its line by more than the margin. Then the
//    triangle S X_k X_l is on that side by more than the margin less the point
//    error, ray j's line meets c''s line beyond X_j by at least that much, and
//    c' computes a dist above c's: the margin exceeds three point errors and the
//    test's own rounding (kFarSideError of |e|). The candidates of copies w'
//    of w are left out: their ends are c's ends, the same bits, in the same
//    order or swapped (the turn is about the same midpoint), so their line and
//    segment are c's. FarConditioning and FarRunAccepts hold for them as for
//    c, so on ray j each accepts at a dist within the point error of
//    |X_j - S|, and every tested c' computes a dist above it too: the pick of
//    ray j is the least of c's and the copies' own dists. A copy after w with
//    c's ends in c's order computes c's very dists and never wins that tie.
// FarRunReach. A candidate not listed computes dists at least the next ring's
//    FarRing floor, which the walk brings above max |P| + margin first; one
//    listed with a floor above that bound computes dists above it too.
// FarEmptyRun. Rays k < l that pick nothing, every candidate listed (the rings
//    complete): on rays k .. l, whose turns add up to under half a turn, exact
//    numerators and dens are sinusoids of the ray's angle, |R| times a fixed
//    vector's length, so one of one sign at both ends keeps it between, at least
//    (1 - kFarLengthSpread) of the smaller end's size. A candidate is then
//    rejected by every ray between when, on rays k and l, (i) tc's numerator n1
//    and n1 - den have one sign and exceed kFarSignUlps u |R| (|q|_1 + |e|_1):
//    both ends of the candidate lie on one side of the ray's line, by more than
//    6 u |R| (|q|_1 + |e|_1), so the computed tc is below 0 or above 1 (its
//    numerator and den move by under 3 u |R| times |q|_1 and |e|_1); or (ii) den
//    has one sign opposite to n2's and exceeds kFarSignUlps u |R| |e|_1, with
//    |n2| > 8 u |q|_1 |e|_1 and |q|_1 >= kFarSmallest: the computed tr is below
//    0, not a zero (the quotient is at least 4 u |q|_1 / |R|).
// FarDisk. Where a far site's rays may find a candidate at all, by position alone,
//    for a site V at d = V - S with |d| / 2 (1 - kFarTilt) - 16 U >= kFarRunLine,
//    so that FarConditioning holds for its candidate (FarRing's line bound):
//    a ray R that accepts it at a computed dist D meets its line at X with tr
//    at most 1 + kFarParamError and at least -kFarParamError, and tc as close to
//    [0, 1]; so X lies within kFarParamError (|e| + |R|) of a point of the
//    candidate ahead of S on the ray, at t <= min(D + the point error,
//    |R| (1 + kFarParamError)) <= T from S, T = min(D, longest) + kFarDiskGrow
//    + kFarDiskGrowUlps U. Every point of the candidate is within 16 U (FarRing:
//    its ends 8 U off the exactly turned segment) and 4.4e-5 (the quarter
//    turn's tilt, 500 out) of as far from V as from S. So V lies in the disk
//    about S + t r of radius t + eps, r = R / |R|, eps = kFarDiskSlack +
//    kFarDiskUlps U, and these disks grow with t (PickDisk): in the one for T,
//    2 T d.r >= |d|^2 - 2 T eps - eps^2. Over rays k .. l turning under half a
//    turn, d.r is a cosine of the ray's angle, largest at d's own direction if
//    that lies between R_k and R_l, else at one of them. The tests widen every
//    side by a relative 1e-12, far above their rounding.
constexpr double kFarDiskGrow = 1e-6;
constexpr double kFarDiskGrowUlps = 8.0;
constexpr double kFarDiskSlack = 1e-4;
constexpr double kFarDiskUlps = 32.0;
constexpr double kFarRunRay = 1000.001;
constexpr double kFarLengthSpread = 1e-9;
constexpr double kFarTurnSlack = 0.1;
constexpr double kFarRunLine = 0.25;
constexpr double kFarQ1 = 2.0 * (kFarBox * (kFarRunRay + 16.0) + 501.0);
constexpr double kFarE1 = 1415.0;
constexpr double kFarParamError = 1e-10;
constexpr double kFarPointError = 3e-7;
constexpr double kFarPointUlps = 4.0;
constexpr double kFarSideError = 1e-10;
constexpr double kFarRunMargin = 2e-6;
constexpr double kFarRunUlps = 64.0;
constexpr double kFarRunMaxMargin = 1e-3;
constexpr double kFarSignUlps = 32.0;
constexpr double kFarSmallest = 1e-200;
static_assert(double(kLongestRun) * (kRayStep + kFarTurnSlack / kLongestRun) < 3.0, "FarRun: a run under half a turn");
static_assert(kFarTurnSlack / kLongestRun < 0.5 * kRayStep, "FarRun: every turn goes the same way");
static_assert(4.0 * kUlp * kFarRunRay * (kFarQ1 + kFarE1) / (kFarRunLine * 999.0) + kUlp < kFarParamError,
    "FarConditioning: the parameters' error");
static_assert(1.4143 * (kFarParamError * kFarE1 + 2.0 * kUlp * kFarE1 + kUlp * kFarQ1) < kFarPointError,
    "FarConditioning: the point's error but for its units in the last place");
static_assert(kRunParamMargin > 2.0 * kFarParamError + 2.0 * kFarLengthSpread, "FarRunAccepts: tc, tr inside [0, 1]");
static_assert(12.0 * kUlp * (kFarQ1 + kFarRunRay) < kFarSideError, "FarRunMargin: the side test's rounding");
static_assert(kFarRunMargin > 3.0 * kFarPointError + kFarSideError + 8.0 * kUlp * kFarRunRay,
    "FarRunMargin: the margin outgrows the point errors");
static_assert(kFarRunUlps > 3.0 * kFarPointUlps, "FarRunMargin: the margin's units outgrow the points'");
static_assert(kFarRunLine > 1.5 * kFarRunMaxMargin, "FarRunMargin: S clear of every listed line");
static_assert((kFarSignUlps - 3.0) * (1.0 - kFarLengthSpread) > 6.0, "FarEmptyRun (i): both ends on one side");
static_assert((kFarSignUlps - 3.0) * (1.0 - kFarLengthSpread) > 3.0, "FarEmptyRun (ii): den keeps its sign");
static_assert(kFarSmallest * 4.0 * kUlp / kFarRunRay > 0x1p-1022, "FarEmptyRun (ii): tr is no zero");
static_assert(kFarDiskGrow > kFarPointError + kFarParamError * kFarRunRay && kFarDiskGrowUlps > kFarPointUlps,
    "FarDisk: T covers the dist's error and the ray's overshoot");
static_assert(kFarDiskSlack > 4.4e-5 + 2.0 * kFarParamError * (kFarE1 + kFarRunRay) && kFarDiskUlps > 16.0,
    "FarDisk: the disk's slack covers the candidate's offset and the crossing's");

// One ray picked from the exact cells, where its pick would search past the
// neighbour list. Both rest on CellWitnesses; neither needs a margin of its own.
//
// CellPick. A ray whose computed crossing P with the candidate c of u and a member
//    of group x is deep (DeepCrossing), with P passing ClearRun's test against the
//    witnesses of u and x, is a run of one ray (k = l): every site but those of
//    u's and x's groups passes the test at P in exact terms (CellWitnesses), so
//    by RunMargin its candidates compute dists above c's and neither win nor tie;
//    the other kind of x's group is the same line (RunReach), and the full
//    comparison of the two kinds decides. Near twins and far sites are offered by
//    Finish as on every ray. Which x is tried is a guess and changes no result.
// CellEmptyRay. A ray whose end, P = R relative to S (|R| <= kLongestRay, within
//    CellWitnesses' reach), passes ClearRun's test against every neighbour of u's
//    cell lies, with the whole ray, inside the cell: by CellWitnesses with no
//    group taken away, P is more than kRunMargin - kRunTestError / 2 inside the
//    side of every group but u's (RunRounding, with |d| >= 1 between integer
//    groups), S is |d| / 2 >= 1/2 inside it, and the distance from a line is
//    affine along the ray. A candidate c' of a site in range that the ray accepted
//    would meet the ray's line at Y within kCrossingOffset of its bisector and
//    within kParamError |R| of the ray (RunMargin's Y_j): closer to the bisector
//    than any point of the ray is. So the ray accepts no such candidate, and picks
//    none but those Finish offers.
static_assert(kRunMargin - kRunTestError / 2.0 - kParamError * kLongestRay > kCrossingOffset,
    "CellEmptyRay: the end's margin outgrows the offset of any accepted crossing");
static_assert(kRunMargin < 0.5, "CellEmptyRay: the site lies farther inside every side than the ray's end need");
static_assert(kLongestRay <= kPickReach, "CellEmptyRay: the ray's end within the reach CellWitnesses covers");

// Rays that pick nothing, settled a fan at a time. Near the rim of the sites a
// ray often crosses no candidate at all, and its full pick then searches the
// grid as far as a ray reaches; a fan of such rays is proved empty at once.
//
// EmptyFan. Rays a < j <= b of site u at S, b - a <= kEmptyFanStep, with R_a,
//    R_b the computed directions of rays a and b, accept no candidate of u with a
//    site V in range, of another group and not a near twin, when every such V,
//    d = V - S, passes this test, with B' = kPickReach + kDiskGrow and
//    kEmptyFanError to spare on each side: if d lies in the closed cone from R_a
//    counter-clockwise to R_b, |d|^2 > (2 B' + kDiskSlack)^2; else, with
//    D = max(d.R_a, d.R_b) times 1 + kFanLengthSlack (1 - kFanLengthSlack where
//    D < 0), 2 B' D / 1000 < |d|^2 - 2 kDiskSlack B' - kDiskSlack^2.
//    Why: every accepted dist is at most kPickReach (CrossingError), so by
//    PickDisk a ray j that accepts V's candidate has V in the disk about
//    S + B' r_j of radius B' + kDiskSlack, r_j the unit direction of R_j, that
//    is 2 B' d.r_j >= |d|^2 - 2 kDiskSlack B' - kDiskSlack^2. By RunTurn the
//    directions of rays a .. b advance monotonically over well under half a
//    turn, so r_j lies in the cone: d.r_j <= |d|, and for d outside the cone
//    d.r_j is at most the larger of d.r_a and d.r_b (the cosine falls with the
//    angle to the nearer end), so at most D / 1000, |R| being within a relative
//    kFanLengthSlack of 1000 (RayLength). Inside the cone the test is the same
//    inequality with d.r_j = |d|: x^2 - 2 B' x - 2 kDiskSlack B' - kDiskSlack^2
//    > 0 for x > 0 exactly when x > 2 B' + kDiskSlack. A d that the test takes
//    for inside the cone is tested with |d|, a bound wherever it lies; one it
//    takes for outside is outside, as each cross product with R_a, R_b is
//    trusted only below -kCellMargin, beyond its rounding (kFanCrossError). The
//    sites of u's own group are at S: their candidates are NaN, never accepted.
//    Near twins and far sites are offered on every ray by Finish. A V outside
//    the cone that fails the test passes too when |d| >= 1 and CandidateReach's
//    test, made as RayPicker::MayCross makes it with max(d.R_a, d.R_b) for d.R,
//    rules the candidate out: CandidateReach's limit grows as d.r_j falls, and
//    the lengths of R_a, R_b and R_j differ by a relative 6e-12, far inside its
//    1e-6.
// FanDisk. Sites outside the disk about C = S + B' (R_a + R_b) / 2000 of radius
//    B' (1 + |R_b - R_a| / 2000) + kDiskSlack need no test: a point of the arc
//    from r_a to r_b, under half a turn, is within half the chord of the chord's
//    midpoint, so the disk of PickDisk of every ray of the fan lies in it, and
//    no ray accepts the candidate of a site outside its disk. The radius is widened by kMargin
//    and kCellMargin, far above rounding and RayLength's 3e-12, as in PickDisk.
constexpr int kEmptyFanStep = 8;
constexpr double kEmptyFanError = 1e-4;
constexpr double kFanLengthSlack = 1e-11;
constexpr double kFanCrossError = 1e-7;
constexpr double kFanReach = kPickReach + kDiskGrow;
static_assert(kEmptyFanStep <= kLongestRun, "EmptyFan: RunTurn holds for a fan");
static_assert(kRayLengthError / (kRayLength - kRayLengthError) < kFanLengthSlack, "EmptyFan: 1 / |R| within the slack");
static_assert(16.0 * kUlp * 23171.0 * (23171.0 + 2.0 * kFanReach) < kEmptyFanError,
    "EmptyFan: the rounding of |d|^2, of the dots and of the differences");
static_assert(
    4.0 * kUlp * 1.41422 * 23171.0 * (kRayLength + kRayLengthError) < kFanCrossError && kFanCrossError < kCellMargin,
    "EmptyFan: a cross product trusted below -kCellMargin has its sign");

// Far sites beyond the box.
//
// FarFloorSlack. The far floor is line - kFarFloorSlack (line + size) - kFarTiny
//    with line and size as MayPick computes them: line within u of cross /
//    len, size at least (1 - 5u) times the exact sum. The floor's sum,
//    product (by a power of two: exact but for underflow) and two differences
//    round by at most u each, so the floor is at most line (1 + 3u) -
//    kFarFloorSlack (1 - 12u) (line + size) - kFarTiny (1 - u): below
//    FarFloor's line (1 - 7u) - 9u size once kFarFloorSlack (1 - 12u) exceeds
//    10u, and kFarTiny covers underflow as before. Beyond the box the size term
//    is what prunes: at 2^52 it is about 24 px where kFarSlack's was 12,000,
//    wider than any ray, so that every candidate whose line a ray could accept
//    was offered to every ray.
constexpr double kFarFloorSlack = 0x1p-49;
static_assert(kFarFloorSlack * (1.0 - 12.0 * kUlp) > (7.0 + 3.0) * kUlp,
    "FarFloorSlack: FarFloor's terms and the floor's roundings");
static_assert(kFarFloorSlack == 16.0 * kUlp, "FarFloorSlack: a power of two, so that its product is exact");
static_assert(kFarFloorSlack <= kFarSlack, "FarFloorSlack: never a lower floor than before");

// FarNever. Where a candidate never wins a ray, by position alone, at any
//    magnitude: for sites S and V with every coordinate below kFarNeverLimit
//    (so that no square overflows), d = V - S and M their largest coordinate
//    magnitude, let |d| be at least kFarNeverReach and at least kFarNeverUlps u
//    times |S|'s larger coordinate, so that u (M + |d|) <= 2^-17 |d|. The
//    rotation, the midpoints and the differences of MakeCandidate then round
//    by at most 30 u (M + |d|) <= 2.3e-4 |d|, the computed length of the turned
//    segment is within 2e-4 of |d|, so each computed end lies within 500.2 +
//    2.3e-4 |d| of the sites' midpoint, and RayCrossing's point (tc in [0, 1])
//    within 3.1e-5 |d| more; its dist, rounded by at most 5u, is at least
//    0.4997 |d| - 501. At kFarNeverReach that is above kNoCrossingYet, which
//    no pick's dist reaches, so the candidate is never picked. The margins
//    hold with every error term thirty times as large (the assert below
//    takes 0.49 |d| - 1002).
constexpr double kFarNeverReach = 2.1e5;
constexpr double kFarNeverUlps = 0x1p18;
constexpr double kFarNeverLimit = kFarExactSize;
static_assert(
    kFarNeverReach * 0.49 - 1002.0 > kernels::kNoCrossingYet, "FarNever: past the reach a dist exceeds every pick's");
static_assert(
    kFarNeverUlps * (0x1p-17 - 2.0 * kUlp) >= 1.0, "FarNever: u (M + |d|) <= 2^-17 |d| with M at most |S| + |d|");
static_assert(kFarNeverLimit <= 0x1p500, "FarNever: no square of a difference overflows");

} // namespace rays
