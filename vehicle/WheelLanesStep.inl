// The sub-step of a WheelGroup of kLanes lanes. Included inside the namespace of a lane width,
// after its helpers and TyreLanes.inl; that namespace gets StepGroup.

// WheelSim's HubDamper.
// Between -0.1 and 0.1 the force is the slow rate's times v, bump or rebound by v's sign: one
// product of the chosen rate.
inline V HubDamper(V v, V slowBump, V fastBump, V slowRebound, V fastRebound)
{
    const V slow = Mul(Neg(Sel(Gt(v, Zero()), slowBump, slowRebound)), v);
    // Most sub-steps of a car have every hub within the slow range: only its product (the
    // pair's step measured slower with the test).
    if (kLanes == 4 && Bits(And(Gt(v, Set(-0.1f)), Lt(v, Set(0.1f)))) == (1 << kLanes) - 1) return slow;
    V r = Sub(Mul(Set(0.1f), slowRebound), Mul(Add(v, Set(0.1f)), fastRebound));
    r = Sel(Gt(v, Set(-0.1f)), slow, r);
    return Sel(Ge(v, Set(0.1f)), Sub(Mul(Set(-0.1f), slowBump), Mul(Sub(v, Set(0.1f)), fastBump)), r);
}

// All three components +0 (not -0).
inline bool IsPositiveZero(const Platform::Vec3& v)
{
    std::uint32_t x, y, z;
    std::memcpy(&x, &v.x, sizeof x);
    std::memcpy(&y, &v.y, sizeof y);
    std::memcpy(&z, &v.z, sizeof z);
    return (x | y | z) == 0;
}

// VehicleMath::WrapAnglePair. A caller may test first whether either wrap holds in some lane
// for the values as they come: without a lane above the turns the second test sees them as
// they are, so where neither holds nothing changes.
inline void WrapAnglePair(V& a, V& b)
{
    const V turns = Set(VehicleMath::kTwentyPi);
    V high = And(Gt(a, turns), Gt(b, turns));
    a = Sel(high, Sub(a, turns), a);
    b = Sel(high, Sub(b, turns), b);
    V low = And(Lt(a, Zero()), Lt(b, Zero()));
    a = Sel(low, Add(a, turns), a);
    b = Sel(low, Add(b, turns), b);
}

// A float field of each lane's wheel. Four lanes with AVX2 take it with one gather from the
// wheels' addresses (every lane has a wheel: spare lanes repeat their car's first).
RUVEX_LANES_INLINE V WheelField(WheelSim* const (&wheel)[kLanes], float WheelSim::*field)
{
#if defined(RUVEX_LANES_SUMS8) && !defined(RUVEX_LANES_PAIR_SUMS)
    const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(wheel));
    const std::intptr_t offset = reinterpret_cast<const char*>(&(wheel[0]->*field)) - reinterpret_cast<const char*>(wheel[0]);
    return _mm256_i64gather_ps(reinterpret_cast<const float*>(offset), at, 1);
#else
    return Gather([&](int i) { return wheel[i]->*field; });
#endif
}

// The rows of a wheel impulse in its block of six (part 0 the force, 1 the torque). Four lanes
// summed eight wide keep a force row and its torque row side by side: one wide load takes both.
#if defined(RUVEX_LANES_SUMS8)
inline constexpr bool kRowsPaired = kLanes == 4;
#else
inline constexpr bool kRowsPaired = false;
#endif
constexpr int Row(int part, int axis) { return kRowsPaired ? 2 * axis + part : 3 * part + axis; }

// An impulse's rows (its force and the force's torque) put in their block. Paired rows go as one
// wide store a pair: the sums' wide loads take them straight from the store, where two narrow
// stores would make the load wait until both reached the cache.
template <class Rows3>
RUVEX_LANES_INLINE void PutRows(float (*rows)[kLanes], const Rows3& force, const Rows3& torque)
{
#if defined(RUVEX_LANES_SUMS8)
    if constexpr (kRowsPaired) {
        _mm256_storeu_ps(rows[Row(0, 0)], _mm256_setr_m128(force.x, torque.x));
        _mm256_storeu_ps(rows[Row(0, 1)], _mm256_setr_m128(force.y, torque.y));
        _mm256_storeu_ps(rows[Row(0, 2)], _mm256_setr_m128(force.z, torque.z));
        return;
    }
#endif
    Store(rows[Row(0, 0)], force.x);
    Store(rows[Row(0, 1)], force.y);
    Store(rows[Row(0, 2)], force.z);
    Store(rows[Row(1, 0)], torque.x);
    Store(rows[Row(1, 1)], torque.y);
    Store(rows[Row(1, 2)], torque.z);
}

// A wheel's impulse on its body, the force's three components and the torque's, as one sum:
// the wheels add in wheel order one vector add each, every component in the order of the
// scalar sums.
#if defined(RUVEX_LANES_SUMS8)
using Sums = __m256;  // force x, y, z, 0, torque x, y, z, 0
inline Sums SumsZero() { return _mm256_setzero_ps(); }
inline Sums AddSums(Sums a, Sums b) { return _mm256_add_ps(a, b); }
// Each half's four lanes of rows x, y, z turned into four (x, y, z, 0): lane k's in w[k].
inline void Transpose3(__m256 x, __m256 y, __m256 z, __m256 (&w)[4])
{
    const __m256 zero = _mm256_setzero_ps();
    const __m256 xy01 = _mm256_unpacklo_ps(x, y), xy23 = _mm256_unpackhi_ps(x, y);
    const __m256 z01 = _mm256_unpacklo_ps(z, zero), z23 = _mm256_unpackhi_ps(z, zero);
    w[0] = _mm256_shuffle_ps(xy01, z01, 0x44);
    w[1] = _mm256_shuffle_ps(xy01, z01, 0xee);
    w[2] = _mm256_shuffle_ps(xy23, z23, 0x44);
    w[3] = _mm256_shuffle_ps(xy23, z23, 0xee);
}
// Wheel k's sums in w[k], from the four lanes at first of rows force x, y, z, torque x, y, z.
inline void WheelSums(const float (*rows)[kLanes], int first, Sums (&w)[4])
{
    auto row = [&](int axis) {
        if constexpr (kRowsPaired) return _mm256_loadu_ps(rows[Row(0, axis)]);
        else return _mm256_setr_m128(_mm_load_ps(rows[Row(0, axis)] + first), _mm_load_ps(rows[Row(1, axis)] + first));
    };
    Transpose3(row(0), row(1), row(2), w);
}
inline __m128 ForcePart(Sums s) { return _mm256_castps256_ps128(s); }
inline __m128 TorquePart(Sums s) { return _mm256_extractf128_ps(s, 1); }
#else
struct Sums {
    __m128 force, torque;
};
inline Sums SumsZero() { return {_mm_setzero_ps(), _mm_setzero_ps()}; }
inline Sums AddSums(Sums a, Sums b) { return {_mm_add_ps(a.force, b.force), _mm_add_ps(a.torque, b.torque)}; }
inline void WheelSums(const float (*rows)[kLanes], int first, Sums (&w)[4])
{
    for (int part = 0; part < 2; ++part) {
        const __m128 x = _mm_load_ps(rows[3 * part] + first), y = _mm_load_ps(rows[3 * part + 1] + first),
                     z = _mm_load_ps(rows[3 * part + 2] + first), zero = _mm_setzero_ps();
        const __m128 xy01 = _mm_unpacklo_ps(x, y), xy23 = _mm_unpackhi_ps(x, y);
        const __m128 z01 = _mm_unpacklo_ps(z, zero), z23 = _mm_unpackhi_ps(z, zero);
        (part ? w[0].torque : w[0].force) = _mm_movelh_ps(xy01, z01);
        (part ? w[1].torque : w[1].force) = _mm_movehl_ps(z01, xy01);
        (part ? w[2].torque : w[2].force) = _mm_movelh_ps(xy23, z23);
        (part ? w[3].torque : w[3].force) = _mm_movehl_ps(z23, xy23);
    }
}
inline __m128 ForcePart(Sums s) { return s.force; }
inline __m128 TorquePart(Sums s) { return s.torque; }
#endif
inline Platform::Vec3 Vec3Of(__m128 v)
{
    return {_mm_cvtss_f32(v), _mm_cvtss_f32(_mm_shuffle_ps(v, v, 0x55)), _mm_cvtss_f32(_mm_movehl_ps(v, v))};
}

// Lets the compiler take x as changed by an unseen writer: it reads x back where next used,
// instead of keeping what it stored in a register (or a spilled copy) in between.
template <class T>
RUVEX_LANES_INLINE void ReadBackLater(T& x)
{
#if defined(__GNUC__)
    __asm__("" : "+m"(x));
#else
    (void)x;
#endif
}

// Fields kept for the lanes where mask is set (bits, its lanes): fields(put) puts each one. With
// every lane set, the usual case, they are plain stores: one test for the run of fields.
template <class Fields>
RUVEX_LANES_INLINE void PutWhere(V mask, int bits, Fields fields)
{
    if (bits == (1 << kLanes) - 1)
        fields([](auto& lane, const auto& x) RUVEX_LANES_INLINE_LAMBDA { Put(lane, x); });
    else
        fields([mask](auto& lane, const auto& x) RUVEX_LANES_INLINE_LAMBDA { Put(lane, Sel(mask, x, Get(lane))); });
}

void StepGroup(WheelGroup<kLanes>& g, float hValue)
{
    const V h = Set(hValue);
    // A field read again where used after a stretch of other work: a load is cheaper than the
    // copy the compiler would keep of the first read (a spill and its reload).
    auto fresh = [](auto& lane) RUVEX_LANES_INLINE_LAMBDA {
        ReadBackLater(lane);
        return Get(lane);
    };
    // Each lane sees its car's body; read where used, as a fresh load is quicker than keeping
    // the values through the suspension.
    auto body = [&](int c) -> const ChassisBody& { return g.car[c]->body; };
    auto bodyVelocity = [&] {
        return V3{PerCar([&](int c) { return body(c).velocity().x; }),
                  PerCar([&](int c) { return body(c).velocity().y; }),
                  PerCar([&](int c) { return body(c).velocity().z; })};
    };
    auto bodyAngularVelocity = [&] {
        return V3{PerCar([&](int c) { return body(c).angularVelocity().x; }),
                  PerCar([&](int c) { return body(c).angularVelocity().y; }),
                  PerCar([&](int c) { return body(c).angularVelocity().z; })};
    };

    // The patch's velocity as the body moves it, and the tyre's slip angle from it. Only the
    // lanes whose tyre works use them.
    const V3 patchVelocity = Add(bodyVelocity(), Cross(bodyAngularVelocity(), Get(g.patchFromCom)));
    const V3 v = ProjectOnPlane(patchVelocity, Get(g.patchNormal));
    const V speed = Length(v);
    const V moving = Ge(speed, Set(0.001f));
    const V across = Dot(Cross(Get(g.groundForward), v), Get(g.patchNormal));
    const V along = Dot(Get(g.groundForward), v);
    V slipAngle = Atan2Positive(Abs(across), Abs(along));
    slipAngle = Sel(Gt(across, Zero()), Neg(slipAngle), slipAngle);
    slipAngle = Sel(moving, slipAngle, Zero());

    // Suspension.
    const V3 n = Get(g.patchNormal);
    const V contact = Get(g.contact);
    const V stiffness = Get(g.stiffness);
    const V damping = Get(g.damping);
    V hub = Get(g.hubVelocity);
    V springLength = Get(g.springLength);
    V rayDistance = Get(g.rayDistance);
    V loadedRadius = Get(g.loadedRadius);

    V3 vm = Add(bodyVelocity(), Cross(bodyAngularVelocity(), Get(g.rayFromCom)));
    V a = Sel(contact, Dot(vm, n), Zero());
    rayDistance = Sel(contact, Add(rayDistance, Mul(a, h)), rayDistance);
    loadedRadius = Sel(contact, Sub(rayDistance, springLength), loadedRadius);
    V delta = Sub(Get(g.radius), loadedRadius);
    const V touching = And(contact, Gt(delta, Set(0.0001f)));
    const int touchingBits = Bits(touching);
    delta = FMin(delta, Get(g.sidewall));
    V Ft = Sel(touching, FMax(Sub(Mul(stiffness, delta), Mul(damping, hub)), 0.0f), Zero());  // never pulls
    // The vertical impulse where the wheel touches and the tyre's load from it (the tyre works
    // only there) come before the rest of the suspension: the sub-step's longest chains run from
    // them and from the slip angle through the tyre.
    const V q = Get(g.upAlongNormal);
    auto verticalOf = [&](V force) RUVEX_LANES_INLINE_LAMBDA { return Mul(n, Mul(Mul(force, h), q)); };
    V3 vertical = verticalOf(Ft);
    V Fz = Div(Dot(n, vertical), h);

    // What the drive train and the anti-roll bars wrote since the last sub-step.
    const V w = WheelField(g.wheel, &WheelSim::m_w);
    const V antiRoll = WheelField(g.wheel, &WheelSim::m_antiRollForce);
    V w0 = Get(g.w0);
    const V sr = Get(g.sr);

    // ABS gate.
    V brakeTorque = Get(g.brakeRequest);
    {
        V release = And(Lt(Abs(w), Sub(Abs(w0), Set(2.0f))), Gt(Abs(sr), Set(1.0f)));
        brakeTorque = Sel(And(Get(g.absOn), release), Zero(), brakeTorque);
    }
    // Values wanted only at the end go to memory as soon as they are final: fewer live in
    // registers through the tyre (the compiler keeps the order of the source).
    alignas(4 * kLanes) float brakeOut[kLanes];
    Store(brakeOut, brakeTorque);
    ReadBackLater(brakeOut);

    // The rest of the suspension.
    V Fd = HubDamper(Sub(hub, a), Get(g.slowBump), Get(g.fastBump), Get(g.slowRebound), Get(g.fastRebound));
    const V maxSpringLen = Get(g.maxSpringLen);
    V Fs = Add(Add(antiRoll, Mul(Get(g.springCoef), Sub(springLength, maxSpringLen))),
               Mul(Get(g.longForceValue), Get(g.antiPitch)));
    // A spring at either end of its travel is rare, so those cases are branched: the rest of the
    // sub-step (the load, the tyre) does not wait for their tests. Without a bottomed spring the
    // bump force Fb is 0, and x - 0 is x.
    V net = Add(Add(Ft, Fs), Fd);
    V F = Neg(Add(Fs, Fd));
    const V bottomed = Le(springLength, Zero());
    if (Any(bottomed)) {
        springLength = Sel(bottomed, Zero(), springLength);
        const V Fb = Sel(bottomed, FMax(Add(Ft, Fs), 0.0f), Zero());
        Fd = Sel(bottomed, Zero(), Fd);
        net = Sub(Add(Add(Ft, Fs), Fd), Fb);
        F = Neg(Sub(Add(Fs, Fd), Fb));
    }

    hub = Add(hub, Mul(Mul(Get(g.invMass), net), h));
    springLength = Sub(springLength, Mul(Sub(hub, a), h));
    const V extendedFully = Gt(springLength, maxSpringLen);
    if (Any(extendedFully)) {
        springLength = Sel(extendedFully, maxSpringLen, springLength);
        hub = Sel(extendedFully, a, hub);
        Ft = Sel(extendedFully, Zero(), Ft);
        F = Sel(extendedFully, Zero(), F);
        vertical = verticalOf(Ft);
        Fz = Div(Dot(n, vertical), h);
    }

    const V tyreOn = And(touching, Get(g.axesValid));
    const int tyreBits = Bits(tyreOn);
    // The suspension's results go to the group at once: fewer values live through the tyre.
    // Built twice, for every wheel touching (the usual case), where no result needs its lanes
    // chosen, and for some.
    alignas(4 * kLanes) float out[18][kLanes];
    auto settle = [&](auto allTouching) RUVEX_LANES_INLINE_LAMBDA {
        constexpr bool all = decltype(allTouching)::value;
        // x where the wheel touches, else otherwise.
        auto onGround = [&](const auto& x, const auto& otherwise) RUVEX_LANES_INLINE_LAMBDA {
            if constexpr (all) return x;
            else return Sel(touching, x, otherwise);
        };
        Put(g.verticalImpulse, onGround(vertical, V3{Zero(), Zero(), Zero()}));
        Put(g.vertForce, onGround(Add(Get(g.vertForce), Mul(n, Mul(Ft, q))), Get(g.vertForce)));
        // The force held by the spring, along the normal at the patch or else along the ray at
        // the frame.
        V3 held, arm;
        if constexpr (all) {
            held = Mul(n, Mul(Mul(F, q), h));
            arm = fresh(g.patchFromCom);
        } else {
            held = Sel(touching, Mul(n, Mul(Mul(F, q), h)), Mul(Get(g.rayUp), Mul(F, h)));
            arm = Sel(touching, Get(g.patchFromCom), Get(g.frameFromCom));
        }
        const V3 heldMoment = Cross(arm, held);
        PutRows(out, held, heldMoment);
        ReadBackLater(out);
        Put(g.hasContact, touching);
        Put(g.touchEver, all ? touching : Or(Get(g.touchEver), touching));
        Put(g.contactCount, Add(Get(g.contactCount), all ? Set(1.0f) : And(touching, Set(1.0f))));
        Put(g.rayDistance, rayDistance);
        Put(g.springLength, springLength);
        Put(g.hubVelocity, hub);
        Put(g.loadedRadius, loadedRadius);
        // The patch's velocity kept where the wheel touches. The drag works only there, so it
        // reads it back from the group; the other lanes' values there are never used.
        Put(g.patchVelocity, onGround(patchVelocity, Get(g.patchVelocity)));
    };
    if (touchingBits == (1 << kLanes) - 1)
        settle(std::true_type{});
    else
        settle(std::false_type{});

    // The carried spin and skid state, read where first used: fewer values live through the
    // suspension.
    V latDefl, latAnchor, rollAnchor, srVolTarget, saVolTarget;
    auto rollAngle = [&] { return Get(g.rollAngle); };  // written only at the end

    // The tyre, built twice for one car: for every lane's tyre working (the usual case), where no
    // result needs its lanes chosen, and for some. Two cars' lanes keep the one general build,
    // which measured faster for them.
    constexpr int kAll = (1 << kLanes) - 1;
    auto tyre = [&](auto allOn) RUVEX_LANES_INLINE_LAMBDA {
        constexpr bool all = decltype(allOn)::value;
        const int bits = all ? kAll : tyreBits;
        // x in the lanes whose tyre works, else otherwise.
        auto onTyre = [&](V x, V otherwise) RUVEX_LANES_INLINE_LAMBDA { return all ? x : Sel(tyreOn, x, otherwise); };
            // Tyre, first half: slips and load. The ground's axes and normal read where used.
            auto fwd = [&] { return fresh(g.groundForward); };
            auto lat = [&] { return fresh(g.groundLateral); };
            const V r = loadedRadius;
            const V3 dir = Sel(moving, Mul(v, Div(Set(1.0f), speed)), v);

            w0 = onTyre(Div(along, r), w0);
            const V vy = Dot(v, lat());
            const V sticky =
                And(And(Lt(Abs(w0), Set(18.0f)), Lt(Abs(Sub(w, w0)), Set(6.0f))), Lt(Abs(vy), Set(1.0f)));
            // Reset where the tyre works and does not stick (x and a mask keep x or give +0).
            if constexpr (all) {
                latDefl = And(sticky, Get(g.lateralDeflection));
                latAnchor = And(sticky, Get(g.lateralAnchor));
                rollAnchor = Sel(sticky, Get(g.rollAnchor), rollAngle());
            } else {
                const V reset = AndNot(sticky, tyreOn);
                latDefl = Sel(reset, Zero(), Get(g.lateralDeflection));
                latAnchor = Sel(reset, Zero(), Get(g.lateralAnchor));
                rollAnchor = Sel(reset, rollAngle(), Get(g.rollAnchor));
            }
            const V slip = Div(Sub(w, w0), Add(Abs(w0), Set(0.001f)));
            const V fz = Mul(Fz, Set(0.001f));
            const V gamma = Get(g.camberDeg);
            PutWhere(tyreOn, bits, [&](auto put) RUVEX_LANES_INLINE_LAMBDA {
                put(g.smokeVelocity, Neg(Add(v, Mul(fwd(), Mul(r, w)))));
                put(g.sticky, sticky);
                put(g.tyreLoad, Fz);
            });

            const TyreCoefficientLanes<kLanes> tc{g.tyre[0],  g.tyre[1],  g.tyre[2],  g.tyre[3],  g.tyre[4],  g.tyre[5],
                                                  g.tyre[6],  g.tyre[7],  g.tyre[8],  g.tyre[9],  g.tyre[10], g.tyre[11],
                                                  g.tyre[12], g.tyre[13], g.tyre[14], g.tyre[15], g.tyre[16], g.tyre[17]};

            // The tyre curves; the tangents of pi / 2C cached per tyre as the scalar code does (the
            // lateral one, whose shape stays over the step, is brought up to date by Load).
            V longShape = Get(g.longShape);
            const V longFriction = Get(g.longFriction);
            const int staleBits = bits & Bits(NotEqual(longShape, LoadUnaligned(g.longPhiC)));
            if (staleBits) {
                alignas(4 * kLanes) float shapes[kLanes];
                Store(shapes, longShape);
                for (int i = 0; i < kLanes; ++i) {
                    if (!(staleBits & (1 << i))) continue;
                    g.longPhiC[i] = shapes[i];
                    g.longPhi[i] = std::tan(1.5707964f / shapes[i]);
                }
            }
            TyreInput in;
            in.kappa = Mul(Set(100.0f), slip);
            in.alpha = Mul(slipAngle, Set(VehicleMath::kRadToDeg));
            in.bestSlipRatio = Get(g.bestSlipRatio);
            in.bestSlipAngle = Get(g.bestSlipAngle);
            in.fz = fz;
            in.gamma = gamma;
            in.longShape = longShape;
            in.longFriction = longFriction;
            in.mu = Get(g.mu);
            in.sf = FMax(Sub(Set(1.02f), Mul(Set(0.002f), Abs(Mul(w, r)))), 0.9f);
            in.soft = Get(g.soft);
            in.longPhi = g.longPhi;
            in.latPhi = g.latPhi;
            const TyreResult t = SolveTyres(tc, in);
            // The aligning moment takes only the vertical impulse: worked out here, its root and
            // division run beside the tyre's second half instead of holding up the sub-step's end.
            if (CarCore::extended) {
                const V alignMom = Get(g.alignMom);
                Put(g.alignMom,
                    onTyre(Add(alignMom, Mul(Div(Mul(Get(g.steerAngle), Length(vertical)), h), Set(0.2f))),
                           alignMom));
            }
            PutWhere(tyreOn, bits, [&](auto put) RUVEX_LANES_INLINE_LAMBDA {
                put(g.kappa, t.kappa);
                put(g.alpha, t.alpha);
                put(g.fz, fz);
                put(g.skid, t.skid);
                put(g.normSlipAngle, t.normSlipAngle);
                put(g.normSlipRatio, t.normSlipRatio);
                put(g.bestSlipRatio, t.bestSlipRatio);
                put(g.bestSlipAngle, t.bestSlipAngle);
            });
            V fxOut = t.fx;  // the tyre's lanes' forces as the tyre model reports them
            V fyOut = t.fy;

            // Tyre, second half: grip, sticking or sliding, the forces.
            srVolTarget = onTyre(t.skid, Get(g.srVolTarget));
            saVolTarget = onTyre(t.skid, Get(g.saVolTarget));
            const V muy = FMax(Mul(Add(Mul(Coef(tc.latFrictionLoad), fz), Coef(tc.latFriction)), Set(0.001f)), 0.1f);
            const V mux = FMax(Mul(Add(Mul(Coef(tc.longFrictionLoad), fz), longFriction), Set(0.001f)), 0.1f);

            V sa = Get(g.sa);
            V slipRatio = sr;
            const V stick = all ? sticky : And(tyreOn, sticky);
            const V slide = AndNot(sticky, tyreOn);
            // x where the tyre slides, else otherwise.
            auto onSlide = [&](V x, V otherwise) RUVEX_LANES_INLINE_LAMBDA { return all ? Sel(sticky, otherwise, x) : Sel(slide, x, otherwise); };
            V Fx = Zero();
            V Fy = Zero();
            // Built twice as well where every tyre works: for every one sticking, where no
            // result needs its lanes chosen, and for some.
            auto stickWork = [&](auto allStick) RUVEX_LANES_INLINE_LAMBDA {
                // x where the tyre sticks, else otherwise.
                auto onStick = [&](V x, V otherwise) RUVEX_LANES_INLINE_LAMBDA {
                    return decltype(allStick)::value ? x : Sel(stick, x, otherwise);
                };
                // Sticking: spring anchors.
                V saTarget = Zero();
                V defl = Add(latDefl, Mul(vy, h));
                V Fmax = Mul(Fz, muy);
                V m = Div(Fmax, stiffness);
                V anchor = latAnchor;
                // An anchor moves only where the spring passes its reach either way; where no
                // lane's does, the second test sees the anchor as it came and nothing moves.
                V over = Gt(defl, Add(anchor, m));
                V under = Lt(defl, Sub(anchor, m));
                if (Any(Or(over, under))) {
                    anchor = Sel(over, Sub(defl, m), anchor);
                    saTarget = Sel(over, Set(0.7f), saTarget);
                    under = Lt(defl, Sub(anchor, m));
                    anchor = Sel(under, Add(defl, m), anchor);
                    saTarget = Sel(under, Set(0.7f), saTarget);
                }
                V stickFy = Clamp(Sub(Mul(Sub(anchor, defl), stiffness), Mul(vy, damping)), Neg(Fmax), Fmax);
                anchor = MoveTowards(anchor, defl, Mul(Mul(Mul(Set(0.1f), Abs(w)), r), h));

                V srTarget = Zero();
                V stickSr = slip;
                V Wmax = Mul(Fz, mux);
                V ml = Div(Div(Wmax, stiffness), r);
                V roll = rollAnchor;
                over = Gt(rollAngle(), Add(roll, ml));
                under = Lt(rollAngle(), Sub(roll, ml));
                if (Any(Or(over, under))) {
                    roll = Sel(over, Sub(rollAngle(), ml), roll);
                    srTarget = Sel(over, Set(0.7f), srTarget);
                    stickSr = Sel(over, Set(20.0f), stickSr);
                    under = Lt(rollAngle(), Sub(roll, ml));
                    roll = Sel(under, Add(rollAngle(), ml), roll);
                    srTarget = Sel(under, Set(0.7f), srTarget);
                    stickSr = Sel(under, Set(-20.0f), stickSr);
                }
                V stickFx = Clamp(Add(Mul(Mul(stiffness, r), Sub(rollAngle(), roll)), Mul(Mul(r, Sub(w, w0)), damping)),
                                  Neg(Wmax), Wmax);
                V limit = Mul(Mul(Fz, Add(muy, mux)), Set(0.5f));  // x * 0.5 is x / 2 exactly
                V magnitude = Sqrt(Add(Mul(stickFx, stickFx), Mul(stickFy, stickFy)));
                V cap = Gt(magnitude, limit);
                V scale = Div(limit, magnitude);
                stickFx = Sel(cap, Mul(stickFx, scale), stickFx);
                stickFy = Sel(cap, Mul(stickFy, scale), stickFy);

                saVolTarget = onStick(saTarget, saVolTarget);
                sa = onStick(Zero(), sa);
                slipRatio = onStick(stickSr, slipRatio);
                latDefl = onStick(defl, latDefl);
                latAnchor = onStick(anchor, latAnchor);
                rollAnchor = onStick(roll, rollAnchor);
                srVolTarget = onStick(srTarget, srVolTarget);
                Fx = stickFx;
                Fy = stickFy;
            };
            const int stickBits = Bits(stick);
            if (all && stickBits == kAll)
                stickWork(std::true_type{});
            else if (stickBits)
                stickWork(std::false_type{});
            // Where every tyre works and none sticks, built once more without choosing lanes.
            auto slideWork = [&](auto allSliding) RUVEX_LANES_INLINE_LAMBDA {
                constexpr bool allSlide = decltype(allSliding)::value;
                auto onSlideHere = [&](V x, V otherwise) RUVEX_LANES_INLINE_LAMBDA {
                    return allSlide ? x : onSlide(x, otherwise);
                };
                // Sliding: the combined limit.
                V tt = FMax(Sub(FMin(Abs(t.normSlipAngle), 2.0f), Set(1.0f)), 0.0f);
                V oneLess = Sub(Set(1.0f), tt);
                V shape = Add(Mul(Get(g.shapeHigh), tt), Mul(Get(g.shapeLow), oneLess));
                V friction = Add(Mul(Get(g.frictionHigh), tt), Mul(Get(g.frictionLow), oneLess));
                V nsr = t.normSlipRatio;
                V nsa = t.normSlipAngle;
                V slideFx = t.fx;
                V slideFy = t.fy;
                // Past the circle (the solve's own test of the same slips) the whole force turns
                // along the sliding; within it the forces pass as they are, without waiting here.
                if (Any(t.beyond)) {
                    V dx = Sub(along, Mul(r, w));  // along is Dot(v, fwd) to the bit
                    V dy = vy;
                    V j = Sqrt(Add(Mul(dx, dx), Mul(dy, dy)));
                    V beyond = And(Ge(j, Set(0.001f)), t.beyond);
                    V whole = Sqrt(Add(Mul(t.fx, t.fx), Mul(t.fy, t.fy)));
                    slideFx = Sel(beyond, Div(Mul(Mul(SignOrZero(t.fx), whole), Abs(dx)), j), t.fx);
                    slideFy = Sel(beyond, Div(Mul(Mul(SignOrZero(t.fy), whole), Abs(dy)), j), t.fy);
                }

                sa = onSlideHere(nsa, sa);
                slipRatio = onSlideHere(nsr, slipRatio);
                Put(g.longShape, onSlideHere(shape, longShape));
                Put(g.longFriction, onSlideHere(friction, longFriction));
                fxOut = onSlideHere(slideFx, fxOut);
                fyOut = onSlideHere(slideFy, fyOut);
                Fx = allSlide ? slideFx : Sel(sticky, Fx, slideFx);
                Fy = allSlide ? slideFy : Sel(sticky, Fy, slideFy);
            };
            if (all && stickBits == 0)
                slideWork(std::true_type{});
            else if (all ? stickBits != kAll : Any(slide))
                slideWork(std::false_type{});

            const V Rr = Mul(Fz, Get(g.rollFriction));
            const V3 tyreImpulse =
                Mul(Sub(Add(Mul(fresh(g.groundLateral), Fy), Mul(fresh(g.groundForward), Fx)), Mul(dir, Rr)), h);
            const V3 tyreMoment = Cross(fresh(g.patchFromCom), tyreImpulse);
            PutRows(out + 6, V3{onTyre(tyreImpulse.x, Zero()), onTyre(tyreImpulse.y, Zero()), onTyre(tyreImpulse.z, Zero())},
                    V3{onTyre(tyreMoment.x, Zero()), onTyre(tyreMoment.y, Zero()), onTyre(tyreMoment.z, Zero())});
            PutWhere(tyreOn, bits, [&](auto put) RUVEX_LANES_INLINE_LAMBDA {
                put(g.fx, fxOut);
                put(g.fy, fyOut);
                put(g.longForceValue, Fx);
                put(g.rollResistance, Rr);
                put(g.longForce, Add(Get(g.longForce), Mul(fresh(g.groundForward), Fx)));
                put(g.latForce, Add(Get(g.latForce), Mul(fresh(g.groundLateral), Fy)));
            });
            Put(g.sa, sa);
            Put(g.sr, slipRatio);
    };
    if (kLanes == 4 && tyreBits == kAll) {
        tyre(std::true_type{});
    } else if (tyreBits) {
        tyre(std::false_type{});
    } else {
        latDefl = Get(g.lateralDeflection);
        latAnchor = Get(g.lateralAnchor);
        rollAnchor = Get(g.rollAnchor);
        srVolTarget = Get(g.srVolTarget);
        saVolTarget = Get(g.saVolTarget);
    }

    // Soft-surface drag.
    const V dragOn = And(tyreOn, Get(g.onSoft));
    const int dragBits = Bits(dragOn);
    if (dragBits) {
        const V3 fwd = Get(g.groundForward);
        const V3 dragLat = Neg(Get(g.groundLateral));
        const V3 D = Mul(ProjectOnPlane(fresh(g.patchVelocity), fresh(g.patchNormal)), Get(g.sinkFactor));
        const V dLong = Dot(fwd, D);
        const V dLat = Dot(dragLat, D);
        const V3 longForce = Get(g.longForce);
        const V3 latForce = Get(g.latForce);
        Put(g.longForce, Sel(dragOn, Add(longForce, Mul(fwd, Neg(dLong))), longForce));
        Put(g.latForce, Sel(dragOn, Add(latForce, Mul(dragLat, Neg(dLat))), latForce));
        const V3 dragImpulse = Mul(Sub(Mul(fwd, Neg(dLong)), Mul(dragLat, dLat)), h);
        const V3 dragMoment = Cross(fresh(g.patchFromCom), dragImpulse);
        PutRows(out + 12, V3{And(dragOn, dragImpulse.x), And(dragOn, dragImpulse.y), And(dragOn, dragImpulse.z)},
                V3{And(dragOn, dragMoment.x), And(dragOn, dragMoment.y), And(dragOn, dragMoment.z)});
    }

    // Skid smoothing and spin.
    const V rate = Mul(Set(20.0f), h);
    Put(g.saVol, MoveTowards(Get(g.saVol), saVolTarget, rate));
    Put(g.srVol, MoveTowards(Get(g.srVol), srVolTarget, rate));
    V spin = Add(rollAngle(), Mul(w, h));
    rollAnchor = Sel(touching, Add(rollAnchor, Mul(w0, h)), spin);
    latAnchor = Sel(touching, latAnchor, latDefl);
#if defined(RUVEX_TYRES_WIDE)
    {
        // Both pairs' wrap tests side by side in eight lanes: most sub-steps wrap neither.
        const Wide::V x = Join(spin, latDefl), y = Join(rollAnchor, latAnchor), turns = Wide::Set(VehicleMath::kTwentyPi);
        if (Wide::Any(Wide::Or(Wide::And(Wide::Gt(x, turns), Wide::Gt(y, turns)),
                               Wide::And(Wide::Lt(x, Wide::Zero()), Wide::Lt(y, Wide::Zero()))))) {
            WrapAnglePair(spin, rollAnchor);
            WrapAnglePair(latDefl, latAnchor);
        }
    }
#else
    WrapAnglePair(spin, rollAnchor);
    WrapAnglePair(latDefl, latAnchor);
#endif

    // Carried state.
    Put(g.w0, w0);
    Put(g.tyreEver, Or(Get(g.tyreEver), tyreOn));
    Put(g.lateralDeflection, latDefl);
    Put(g.lateralAnchor, latAnchor);
    Put(g.rollAngle, spin);
    Put(g.rollAnchor, rollAnchor);
    Put(g.srVolTarget, srVolTarget);
    Put(g.saVolTarget, saVolTarget);

    // What the rest of the sub-step reads.
#pragma GCC unroll 2
    for (int c = 0; c < WheelGroup<kLanes>::kCars; ++c) {
        if (c == g.cars) break;
        if (g.count[c] == 4) {
            // Four wheels: each lane goes to its wheel straight from the vector (held in a
            // register as such: the compiler would load a stored one lane by lane instead).
            auto put = [&](float WheelSim::*field, V x) RUVEX_LANES_INLINE_LAMBDA {
#if defined(__GNUC__)
                __asm__("" : "+x"(x));
#endif
#pragma GCC unroll 4
                for (int k = 0; k < 4; ++k) g.wheel[4 * c + k]->*field = x[4 * c + k];
            };
            put(&WheelSim::m_w0, w0);
            put(&WheelSim::m_sr, Get(g.sr));
            put(&WheelSim::m_brakeTorque, Load(brakeOut));
            put(&WheelSim::m_loadedRadius, Get(g.loadedRadius));
            put(&WheelSim::m_springLength, Get(g.springLength));
            put(&WheelSim::m_longForceValue, Get(g.longForceValue));
            put(&WheelSim::m_rollResistance, Get(g.rollResistance));
            continue;
        }
        for (int k = 0; k < g.count[c]; ++k) {
            const int i = 4 * c + k;
            WheelSim& wheel = *g.wheel[i];
            wheel.m_w0 = g.w0.v[i];
            wheel.m_sr = g.sr.v[i];
            wheel.m_brakeTorque = brakeOut[i];
            wheel.m_loadedRadius = g.loadedRadius.v[i];
            wheel.m_springLength = g.springLength.v[i];
            wheel.m_longForceValue = g.longForceValue.v[i];
            wheel.m_rollResistance = g.rollResistance.v[i];
        }
    }

    // The body takes the impulses in wheel order: suspension, tyre, drag. Last, as the tyre's
    // chain ends here: the wheels' fields above go while it finishes, and the body's step that
    // follows takes the sums without waiting behind them.
#if defined(RUVEX_LANES_PAIR_SUMS)
    // Two four-wheel cars whose bodies hold +0 (see below) sum side by side: a vector a wheel
    // holds the force of that wheel of either car, another its torque.
    const bool pairSums = g.cars == 2 && g.count[0] == 4 && g.count[1] == 4 &&
                          IsPositiveZero(g.car[0]->body.impulse()) && IsPositiveZero(g.car[0]->body.angularImpulse()) &&
                          IsPositiveZero(g.car[1]->body.impulse()) && IsPositiveZero(g.car[1]->body.angularImpulse());
    if (pairSums) {
        V heldF[4], heldT[4], tyreF[4], tyreT[4], dragF[4], dragT[4];
        V force = Zero(), torque = Zero();
        auto add = [&](bool tyres, bool drags) RUVEX_LANES_INLINE_LAMBDA {
#pragma GCC unroll 4
            for (int k = 0; k < 4; ++k) {
                force = Add(force, heldF[k]);
                torque = Add(torque, heldT[k]);
                if (tyres) {
                    force = Add(force, tyreF[k]);
                    torque = Add(torque, tyreT[k]);
                }
                if (drags) {
                    force = Add(force, dragF[k]);
                    torque = Add(torque, dragT[k]);
                }
            }
        };
        auto rows = [&](int j, V (&w)[4]) RUVEX_LANES_INLINE_LAMBDA { Transpose3(Load(out[j]), Load(out[j + 1]), Load(out[j + 2]), w); };
        rows(0, heldF);
        rows(3, heldT);
        if (dragBits) {
            rows(6, tyreF);
            rows(9, tyreT);
            rows(12, dragF);
            rows(15, dragT);
            add(true, true);
        } else if (tyreBits) {
            rows(6, tyreF);
            rows(9, tyreT);
            add(true, false);
        } else {
            add(false, false);
        }
        g.car[0]->body.AddForce(Vec3Of(_mm256_castps256_ps128(force)));
        g.car[0]->body.AddTorque(Vec3Of(_mm256_castps256_ps128(torque)));
        g.car[1]->body.AddForce(Vec3Of(_mm256_extractf128_ps(force, 1)));
        g.car[1]->body.AddTorque(Vec3Of(_mm256_extractf128_ps(torque, 1)));
    }
    for (int c = 0; c < (pairSums ? 0 : g.cars); ++c) {
#else
    for (int c = 0; c < g.cars; ++c) {
#endif
        CarCore& car = *g.car[c];
        ChassisBody& body = car.body;
        auto each = [&](auto addForce, auto addTorque) RUVEX_LANES_INLINE_LAMBDA {
            for (int k = 0; k < g.count[c]; ++k) {
                const int i = 4 * c + k;
                // Wheel i's part of the impulse in the block at first.
                auto vec = [&](int first, int part) {
                    return Platform::Vec3{out[first + Row(part, 0)][i], out[first + Row(part, 1)][i], out[first + Row(part, 2)][i]};
                };
                addForce(vec(0, 0));
                addTorque(vec(0, 1));
                if (!(touchingBits & (1 << i))) continue;
                if (tyreBits & (1 << i)) {
                    addForce(vec(6, 0));
                    addTorque(vec(6, 1));
                }
                if (dragBits & (1 << i)) {
                    addForce(vec(12, 0));
                    addTorque(vec(12, 1));
                }
            }
        };
        if (IsPositiveZero(body.impulse()) && IsPositiveZero(body.angularImpulse())) {
            // The sums from +0 (as the body holds them after each integration) in registers,
            // in the same order, instead of through the body's memory after every add; a sum
            // that starts at +0 never becomes -0, so the body's +0 plus it is it to the bit.
            // The tyre's and the drag's rows are +0 in the lanes that do not add them, and a
            // sum that is not -0 plus +0 is itself; a group without drag (or tyres) adds none.
            const int first = 4 * c;
            const int count = g.count[c];  // not reloaded after each count of a contact
            Sums held[4], tyre[4], drag[4];
            Sums sum = SumsZero();
            // Built for each case, so no wheel adds rows its group does not have.
            auto add = [&](bool tyres, bool drags) RUVEX_LANES_INLINE_LAMBDA {
#pragma GCC unroll 4
                for (int k = 0; k < 4; ++k) {
                    if (k == count) break;
                    sum = AddSums(sum, held[k]);
                    if (tyres) sum = AddSums(sum, tyre[k]);
                    if (drags) sum = AddSums(sum, drag[k]);
                }
            };
            WheelSums(out, first, held);
            if (dragBits) {
                WheelSums(out + 6, first, tyre);
                WheelSums(out + 12, first, drag);
                add(true, true);
            } else if (tyreBits) {
                WheelSums(out + 6, first, tyre);
                add(true, false);
            } else {
                add(false, false);
            }
            body.AddForce(Vec3Of(ForcePart(sum)));
            body.AddTorque(Vec3Of(TorquePart(sum)));
        } else {
            each([&](const Platform::Vec3& v) { body.AddForce(v); }, [&](const Platform::Vec3& v) { body.AddTorque(v); });
        }
    }
}
