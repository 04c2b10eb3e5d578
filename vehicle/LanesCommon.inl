// The lane helpers built on a width's primitives (V, kLanes, Set, Zero, Load, Store, Add, Sub,
// Mul, Div, Sqrt, Gt, Ge, Lt, Le, Unordered, And, AndNot, Or, Xor, PickGreater, PickLess, Sel,
// Bits). Included inside
// the namespace of that width by Lanes.h and Lanes8.h; every helper does, lane by lane, the
// operations of its scalar counterpart in VehicleMath (or the library's) in their order.

inline V SignMask() { return Set(-0.0f); }
inline V Neg(V a) { return Xor(a, SignMask()); }
inline V Abs(V x) { return AndNot(SignMask(), x); }
inline V CopySign(V magnitude, V sign) { return Or(AndNot(SignMask(), magnitude), And(SignMask(), sign)); }
inline V IsNan(V x) { return Unordered(x, x); }
inline bool Any(V mask) { return Bits(mask) != 0; }

// VehicleMath::Max and Min in one blend: b where a is NaN or the compare picks b (which it
// never does for a NaN b).
inline V Max(V a, V b) { return Sel(Or(Lt(a, b), IsNan(a)), b, a); }
inline V Min(V a, V b) { return Sel(Or(Lt(b, a), IsNan(a)), b, a); }
// VehicleMath::FMax and FMin (the library's fmax and fmin) for quiet NaNs: a NaN gives way to
// the other value, two NaNs give their sum.
inline V FMax(V x, V y)
{
    V r = Sel(Gt(x, y), x, y);
    r = Sel(IsNan(y), x, r);
    return Sel(IsNan(x), Sel(IsNan(y), Add(x, y), y), r);
}
inline V FMin(V x, V y)
{
    V r = Sel(Lt(x, y), x, y);
    r = Sel(IsNan(y), x, r);
    return Sel(IsNan(x), Sel(IsNan(y), Add(x, y), y), r);
}
// The four with a second argument that is a number (a constant), the same lane by lane as the
// general forms. FMax and FMin are x > y ? x : y and x < y ? x : y (a NaN x gives y), which is
// what the max and min instructions do; Max and Min keep an x equal to y, which differs from
// them only for a zero y (-0 against +0), so that one takes a compare and a blend.
inline V Max(V a, float b) { return b != 0.0f ? PickGreater(a, Set(b)) : Sel(Ge(a, Set(b)), a, Set(b)); }
inline V Min(V a, float b) { return b != 0.0f ? PickLess(a, Set(b)) : Sel(Le(a, Set(b)), a, Set(b)); }
inline V FMax(V x, float y) { return PickGreater(x, Set(y)); }
inline V FMin(V x, float y) { return PickLess(x, Set(y)); }
// VehicleMath::Clamp: below lo gives lo, above hi gives hi.
inline V Clamp(V v, V lo, V hi)
{
    V r = Sel(Gt(v, hi), hi, v);
    return Sel(Lt(v, lo), lo, r);
}
// The same for constant bounds lo < hi: hi < v ? hi : v is the first choice (a NaN v stays),
// and v < lo exactly where that choice is below lo.
inline V Clamp(V v, float lo, float hi) { return PickGreater(Set(lo), PickLess(Set(hi), v)); }
// VehicleMath::SignOrZero.
inline V SignOrZero(V v) { return Sel(Gt(v, Zero()), Set(1.0f), Sel(Lt(v, Zero()), Set(-1.0f), Zero())); }
// Platform::MoveTowards.
inline V MoveTowards(V current, V target, V maxDelta)
{
    V d = Sub(target, current);
    V sign = Sel(Ge(d, Zero()), Set(1.0f), Set(-1.0f));
    return Sel(Le(Abs(d), maxDelta), target, Add(current, Mul(sign, maxDelta)));
}

// VehicleMath::AtanFromOctant.
inline V AtanFromOctant(V base, V r)
{
    V z = Mul(r, r);
    V rz = Mul(r, z);
    V low = Mul(rz, Sub(Mul(Set(1.99777106478e-1f), z), Set(3.33329491539e-1f)));
    V high = Mul(Mul(rz, Mul(z, z)), Sub(Mul(Set(8.05374449538e-2f), z), Set(1.38776856032e-1f)));
    return Add(Add(base, r), Add(low, high));
}

// VehicleMath::Atan.
inline V Atan(V x)
{
    V ax = Abs(x);
    V big = Gt(ax, Set(2.4142137f));
    V mid = Gt(ax, Set(0.41421357f));  // also set where big is, which the outer choices override
    V base = Sel(big, Set(1.5707964f), And(mid, Set(0.78539819f)));
    // One division for all three ranges: x / 1 is x exactly.
    V numerator = Sel(big, Set(-1.0f), Sel(mid, Sub(ax, Set(1.0f)), ax));
    V denominator = Sel(big, ax, Sel(mid, Add(ax, Set(1.0f)), Set(1.0f)));
    // The octant's result for |x| has its sign bit clear (a NaN's too, taken from |x|), so x's
    // sign goes on with one or.
    return Or(AtanFromOctant(base, Div(numerator, denominator)), And(SignMask(), x));
}

// VehicleMath::Atan2Positive.
inline V Atan2Positive(V y, V x)
{
    V mid = Gt(y, Mul(Set(0.41421357f), x));  // outer choices override it where big is set
    // Every lane in the first octant (a car's usual slip angles): base 0 and y / x, the choices
    // below as they come out there (big is set only where mid is). Eight lanes measured
    // slower with the test.
    if (kLanes == 4 && !Any(mid)) return Sel(Gt(x, Zero()), AtanFromOctant(Zero(), Div(y, x)), Zero());
    V big = Gt(y, Mul(Set(2.4142137f), x));
    V base = Sel(big, Set(1.5707964f), And(mid, Set(0.78539819f)));
    V numerator = Sel(big, Neg(x), Sel(mid, Sub(y, x), y));
    V denominator = Sel(big, y, Sel(mid, Add(y, x), x));
    V a = AtanFromOctant(base, Div(numerator, denominator));
    return Sel(Or(mid, Gt(x, Zero())), a, Zero());  // mid is set where big is, for x >= 0
}

// VehicleMath::Sin; lanes outside its range go to the library one by one.
inline V Sin(V x)
{
    const float kPiF = 3.14159265f;
    const float kHalfPi = 1.57079633f;
    const V ax = Abs(x);
    V inRange = Le(ax, Set(kPiF));
    // Past pi / 2 either way: pi - x, or -pi - x, with pi given x's sign.
    V y = Sel(Gt(ax, Set(kHalfPi)), Sub(Or(Set(kPiF), And(SignMask(), x)), x), x);
    V z = Mul(y, y);
    V z2 = Mul(z, z);
    V yz = Mul(y, z);
    V low = Mul(yz, Add(Set(-1.66666667e-1f), Mul(z, Set(8.33333333e-3f))));
    V high = Mul(Mul(yz, z2), Add(Add(Set(-1.98412698e-4f), Mul(z, Set(2.75573192e-6f))), Mul(z2, Set(-2.50521084e-8f))));
    V r = Add(y, Add(low, high));
    if (Bits(inRange) != (1 << kLanes) - 1) {
        alignas(4 * kLanes) float xs[kLanes];
        alignas(4 * kLanes) float rs[kLanes];
        Store(xs, x);
        Store(rs, r);
        for (int i = 0; i < kLanes; ++i)
            if (!(std::fabs(xs[i]) <= kPiF)) rs[i] = std::sin(xs[i]);
        r = Load(rs);
    }
    return r;
}

// Three lanes of vectors, with the operations of Platform::Vec3 and VehicleMath.
struct V3 {
    V x, y, z;
};
inline V3 Splat(float x, float y, float z) { return {Set(x), Set(y), Set(z)}; }
inline V3 Add(const V3& a, const V3& b) { return {Add(a.x, b.x), Add(a.y, b.y), Add(a.z, b.z)}; }
inline V3 Sub(const V3& a, const V3& b) { return {Sub(a.x, b.x), Sub(a.y, b.y), Sub(a.z, b.z)}; }
inline V3 Mul(const V3& a, V k) { return {Mul(a.x, k), Mul(a.y, k), Mul(a.z, k)}; }
inline V3 Neg(const V3& a) { return {Neg(a.x), Neg(a.y), Neg(a.z)}; }
inline V3 Sel(V mask, const V3& a, const V3& b) { return {Sel(mask, a.x, b.x), Sel(mask, a.y, b.y), Sel(mask, a.z, b.z)}; }
inline V Dot(const V3& a, const V3& b) { return Add(Add(Mul(a.x, b.x), Mul(a.y, b.y)), Mul(a.z, b.z)); }
inline V3 Cross(const V3& a, const V3& b)
{
    return {Sub(Mul(a.y, b.z), Mul(a.z, b.y)), Sub(Mul(a.z, b.x), Mul(a.x, b.z)), Sub(Mul(a.x, b.y), Mul(a.y, b.x))};
}
inline V Length(const V3& v) { return Sqrt(Dot(v, v)); }
inline V3 ProjectOnPlane(const V3& v, const V3& unitNormal) { return Sub(v, Mul(unitNormal, Dot(v, unitNormal))); }

// Lane storage in and out.
inline V Get(const LaneOf<kLanes>& l) { return Load(l.v); }
inline void Put(LaneOf<kLanes>& l, V x) { Store(l.v, x); }
inline V3 Get(const Lane3Of<kLanes>& l) { return {Get(l.x), Get(l.y), Get(l.z)}; }
inline void Put(Lane3Of<kLanes>& l, const V3& a)
{
    Put(l.x, a.x);
    Put(l.y, a.y);
    Put(l.z, a.z);
}
