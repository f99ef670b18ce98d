#pragma once
// A rotation in degrees with its cosine and sine. Set recomputes them only when the angle
// changes: most colliders keep their rotation from one step to the next (bullets fly straight),
// and the trigonometry would otherwise be a large share of the cost of moving them.
namespace af::physics {

struct Rotation {
    float degrees = 0;
    float cos = 1;
    float sin = 0;

    void Set(float newDegrees) {
        if (newDegrees != degrees) Recompute(newDegrees);  // NaN never equals, so it recomputes
    }

private:
    void Recompute(float newDegrees);
};

}  // namespace af::physics
