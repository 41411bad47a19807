// After every step: which colliders touch, and the trigger and collision callbacks.
// Triggers report per pair of colliders; collisions report once per pair of bodies
// (a static collider counts as a body of its own) to the bodies' objects, and per
// pair of colliders to the objects of colliders that sit on a child of their body.
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace haulage {

using namespace physics_detail;

namespace {

// Closer than this counts as touching (Bullet keeps contact points a little apart too).
constexpr float kTouch = 0.005f;
// Marks the keys of child colliders, which share one list with the keys of body pairs; without the
// bit, collider 12 against 30 could be taken for body 12 against 30. Ids have to stay below 2^63.
constexpr std::uint64_t kChildKey = 1ull << 63;

// Contacts are grouped by body, or by the collider itself when it has none. Both kinds of id are
// compared with each other, so they must not overlap.
std::uint64_t EntityOf(const ColliderRec& c) { return c.body ? c.body->id : c.id; }

// Reads the collider component when there is no body, so the caller must have checked Alive()
// first. A body that has lost its component gives null.
GameObject* EntityObject(const ColliderRec& c) {
    if (c.body) return c.body->rb ? &c.body->rb->gameObject() : nullptr;
    return &c.c->gameObject();
}

}  // namespace

// A compound's contact names its child by index, which matches solids because RebuildCompound adds
// the children in that order. An index outside the list falls back to the first solid, so the
// contact still counts for the body.
ColliderRec* PhysicsWorld::Impl::Resolve(const ObjInfo* info, int index) const {
    if (!info) return nullptr;
    if (info->collider) return info->collider;
    const BodyRec* b = info->body;
    if (!b || b->solids.empty()) return nullptr;
    if (index >= 0 && index < static_cast<int>(b->solids.size())) return b->solids[static_cast<std::size_t>(index)];
    return b->solids.front();
}

// Velocity of the point p about the stored centre: with preLin (2,0,0), preAng (0,1,0) and p one
// unit along z from preCom, the result is (3,0,0). A collider without a body counts as still.
btVector3 PhysicsWorld::Impl::PreVelocityAt(const ColliderRec& c, const btVector3& p) const {
    const BodyRec* b = c.body;
    if (!b) return btVector3(0, 0, 0);
    return b->preLin + b->preAng.cross(p - b->preCom);
}

// Copies the touching points out of Bullet before the first callback runs, since a callback may
// remove colliders; removed and Alive() are therefore asked again at delivery.
void PhysicsWorld::Impl::GatherAndDeliver() {
    ++gatherSerial;
    raw.clear();
    triggersNow.clear();
    contactsNow.clear();

    const int nm = dispatcher.getNumManifolds();
    for (int i = 0; i < nm; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int np = m->getNumContacts();
        if (np == 0) continue;
        const ObjInfo* ia = InfoOf(m->getBody0());
        const ObjInfo* ib = InfoOf(m->getBody1());
        if (!ia || !ib) continue;
        for (int k = 0; k < np; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > kTouch) continue;
            ColliderRec* a = Resolve(ia, pt.m_index0);
            ColliderRec* b = Resolve(ib, pt.m_index1);
            if (!a || !b || a == b || a->removed || b->removed) continue;
            if (a->trigger || b->trigger) {
                // Smaller id first, so that 9 against 4 and 4 against 9 give the one key (4,9).
                if (a->id > b->id) std::swap(a, b);
                triggersNow.push_back(TriggerPair{PairKey{a->id, b->id}, a, b});
                continue;
            }
            RawContact rc{a, b, (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f, pt.m_normalWorldOnB,
                          static_cast<float>(pt.getDistance()), EntityOf(*a), EntityOf(*b)};
            // Lower entity first, collider id on a tie. Bullet's normal points from B to A, so
            // swapping the sides has to turn it round.
            if (rc.entA > rc.entB || (rc.entA == rc.entB && a->id > b->id)) {
                std::swap(rc.a, rc.b);
                std::swap(rc.entA, rc.entB);
                rc.normalOnB = -rc.normalOnB;
            }
            raw.push_back(rc);
        }
    }

    // --- Triggers: enter once per pair, exit when it ends (or when one side goes).
    std::sort(triggersNow.begin(), triggersNow.end(),
              [](const TriggerPair& x, const TriggerPair& y) { return x.key < y.key; });
    triggersNow.erase(std::unique(triggersNow.begin(), triggersNow.end(),
                                  [](const TriggerPair& x, const TriggerPair& y) { return x.key == y.key; }),
                      triggersNow.end());
    {
        // Both lists are sorted by key, so one walk finds what ended: with (1,2), (1,5) before and
        // (1,5), (3,4) now, (1,2) exits here and (3,4) enters in the second walk. Exits go out
        // before the first enter.
        std::size_t i = 0, j = 0;
        while (i < triggersPrev.size()) {
            while (j < triggersNow.size() && triggersNow[j].key < triggersPrev[i].key) ++j;
            if (j >= triggersNow.size() || !(triggersNow[j].key == triggersPrev[i].key)) DeliverTrigger(triggersPrev[i], false);
            ++i;
        }
    }
    {
        std::size_t i = 0, j = 0;
        for (; j < triggersNow.size(); ++j) {
            while (i < triggersPrev.size() && triggersPrev[i].key < triggersNow[j].key) ++i;
            if (i < triggersPrev.size() && triggersPrev[i].key == triggersNow[j].key) continue;
            TriggerPair& p = triggersNow[j];
            if (p.a->removed || p.b->removed) {
                p.a = nullptr;  // a side went before it could enter: no enter, no exit
                continue;
            }
            DeliverTrigger(p, true);
        }
    }
    std::erase_if(triggersNow, [](const TriggerPair& p) { return p.a == nullptr; });
    // The kept pairs point at collider records until the next gather, when an exit may still read
    // them; FreeDead holds removed records back for that.
    std::swap(triggersPrev, triggersNow);

    // --- Collisions: enter on the first step of touching, stay on the others.
    std::sort(raw.begin(), raw.end(), [](const RawContact& x, const RawContact& y) {
        if (x.entA != y.entA) return x.entA < y.entA;
        if (x.entB != y.entB) return x.entB < y.entB;
        if (x.a->id != y.a->id) return x.a->id < y.a->id;
        return x.b->id < y.b->id;
    });
    auto wasTouching = [this](const PairKey& k) {
        return std::binary_search(contactsPrev.begin(), contactsPrev.end(), k);
    };
    // Each pass takes one run of contacts between the same two entities: a body resting with three
    // of its colliders on one static collider forms one group.
    for (std::size_t g = 0; g < raw.size();) {
        std::size_t e = g;
        while (e < raw.size() && raw[e].entA == raw[g].entA && raw[e].entB == raw[g].entB) ++e;
        PairKey key{raw[g].entA, raw[g].entB};
        bool enter = !wasTouching(key);
        contactsNow.push_back(key);
        DeliverCollision(&raw[g], &raw[e], enter, true, false);
        DeliverCollision(&raw[g], &raw[e], enter, false, false);
        // Colliders on a child object of their body hear about their own contacts.
        for (std::size_t c = g; c < e;) {
            std::size_t ce = c;
            while (ce < e && raw[ce].a == raw[c].a && raw[ce].b == raw[c].b) ++ce;
            const RawContact& rc = raw[c];
            // Asked after the body callbacks, which may have destroyed a collider; Alive() has to
            // come before the component is read.
            bool childA = rc.a->body && rc.a->Alive() && rc.a->body->rb && &rc.a->c->gameObject() != &rc.a->body->rb->gameObject();
            bool childB = rc.b->body && rc.b->Alive() && rc.b->body->rb && &rc.b->c->gameObject() != &rc.b->body->rb->gameObject();
            if (childA || childB) {
                PairKey ck{rc.a->id | kChildKey, rc.b->id};
                bool cEnter = !wasTouching(ck);
                contactsNow.push_back(ck);
                if (childA) DeliverCollision(&raw[c], &raw[ce], cEnter, true, true);
                if (childB) DeliverCollision(&raw[c], &raw[ce], cEnter, false, true);
            }
            c = ce;
        }
        g = e;
    }
    // Child keys were pushed in among the body keys, and the binary search in wasTouching needs a
    // sorted list at the next gather.
    std::sort(contactsNow.begin(), contactsNow.end());
    std::swap(contactsPrev, contactsNow);
}

void PhysicsWorld::Impl::DeliverTrigger(const TriggerPair& p, bool enter) {
    // The collider's own object hears first, then the body's object if it is another one, so a
    // component is not called twice for one side.
    auto side = [enter](ColliderRec* self, ColliderRec* other) {
        // A hidden or disabled collider gets nothing more; a destroyed one cannot be named.
        if (self->removed || !self->Alive() || !other->Alive()) return;
        auto call = [&](Component& comp) {
            if (!other->Alive()) return;
            if (enter)
                comp.OnTriggerEnter(*other->c);
            else
                comp.OnTriggerExit(*other->c);
        };
        GameObject& own = self->c->gameObject();
        GameObject* bodyObject = self->body && self->body->rb ? &self->body->rb->gameObject() : nullptr;
        ForComponents(own, call);
        if (bodyObject && bodyObject != &own && !self->removed && self->Alive()) ForComponents(*bodyObject, call);
    };
    side(p.a, p.b);
    side(p.b, p.a);
}

void PhysicsWorld::Impl::DeliverCollision(const RawContact* begin, const RawContact* end, bool enter, bool sideA,
                                          bool toChild) {
    const RawContact& first = *begin;
    ColliderRec* self = sideA ? first.a : first.b;
    if (self->removed || !self->Alive()) return;
    // The body's object hears about the whole group; a child collider's own object
    // about its own contacts.
    GameObject* target = toChild ? &self->c->gameObject() : EntityObject(*self);
    if (!target) return;

    // The most negative distance wins: -0.03 beats 0.002. The deepest contact decides which
    // collider, body and relative velocity the callback sees.
    const RawContact* deepest = begin;
    for (const RawContact* r = begin; r != end; ++r)
        if (r->distance < deepest->distance) deepest = r;
    ColliderRec* other = sideA ? deepest->b : deepest->a;
    if (other->removed || !other->Alive()) return;

    // One object is reused for all deliveries, so a component that wants the contents later has to
    // copy them.
    Collision& col = scratch;
    col.contacts.clear();
    for (const RawContact* r = begin; r != end; ++r) {
        ColliderRec* mine = sideA ? r->a : r->b;
        ColliderRec* theirs = sideA ? r->b : r->a;
        if (!mine->Alive() || !theirs->Alive()) continue;
        ContactPoint cp;
        cp.point = ToVec3(r->point);
        // Points from the other collider towards the receiver, whichever side that is.
        cp.normal = ToVec3(sideA ? r->normalOnB : -r->normalOnB);
        cp.thisCollider = mine->c;
        cp.otherCollider = theirs->c;
        cp.separation = r->distance;
        col.contacts.push_back(cp);
    }
    col.collider = other->c;
    col.rigidbody = other->body ? other->body->rb : nullptr;
    col.gameObject = &other->c->gameObject();
    col.transform = col.rigidbody ? &col.rigidbody->transform() : &other->c->transform();
    ColliderRec* mineDeep = sideA ? deepest->a : deepest->b;
    // The other side as seen from the receiver: a body that came in at (0,0,10) against a static
    // collider gets (0,0,-10). It uses the stored velocities, as the solver may already have
    // changed those in Bullet.
    col.relativeVelocity = ToVec3(PreVelocityAt(*other, deepest->point) - PreVelocityAt(*mineDeep, deepest->point));

    auto call = [&](Component& comp) {
        if (other->removed || !other->Alive()) return;
        if (enter)
            comp.OnCollisionEnter(col);
        else
            comp.OnCollisionStay(col);
    };
    ForComponents(*target, call);
}

}  // namespace haulage
