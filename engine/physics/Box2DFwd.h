#pragma once
// Box2D's types as the physics headers name them: pointers and references only, so a unit that
// uses a physics component never reads Box2D's headers. The physics .cpp files include Box2D.
class b2Body;
class b2Fixture;
class b2RevoluteJoint;
class b2Shape;
class b2World;
struct b2BodyDef;
struct b2Vec2;
