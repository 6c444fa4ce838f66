#pragma once
// Keyframed motion of a figure's parts: each track moves one property of one named child
// (a path like "ArmL/ForearmL" below the animated object; "" is the object itself).
#include <string>
#include <vector>

namespace nock {

enum class AnimProperty { Rotation, PositionX, PositionY, ScaleX, ScaleY };

struct Keyframe {
    float time;   // seconds from the clip's start
    float value;  // degrees for rotation, local units otherwise
};

struct AnimationTrack {
    std::string path;
    AnimProperty property = AnimProperty::Rotation;
    std::vector<Keyframe> keys;  // sorted by time

    // Linear between keys, held before the first and after the last.
    float sample(float t) const;
};

class AnimationClip {
  public:
    AnimationClip(std::string name, float length, bool loop)
        : name_(std::move(name)), length_(length), loop_(loop) {}

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    bool isLooping() const { return loop_; }

    // Builders; keys may come in any order.
    AnimationClip& track(std::string path, AnimProperty property, std::vector<Keyframe> keys);
    AnimationClip& rotate(std::string path, std::vector<Keyframe> keys) {
        return track(std::move(path), AnimProperty::Rotation, std::move(keys));
    }

    const std::vector<AnimationTrack>& tracks() const { return tracks_; }

    // A clip time for `t` seconds of play: wrapped when looping, held at the end otherwise.
    float wrap(float t) const;

  private:
    std::string name_;
    float length_;
    bool loop_;
    std::vector<AnimationTrack> tracks_;
};

}  // namespace nock
