// The one global camera: perspective and flat projections of the 800 x 600
// virtual screen, and a movable viewpoint (three axes and an eye) that loads
// the modelview matrix itself. Everything set here persists across frames
// and scenes, the near and far planes included. Depends on GL, GLU and the
// frame state (the virtual screen's aspect).
#pragma once
#include "math/vec.h"

class Camera {
public:
    void ortho2D();
    void perspective(float extraFov);
    void lookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ,
                float upX, float upY, float upZ);
    void move(float alongRight, float alongUp, float alongBack);
    void roll(float degrees);
    void pitch(float degrees);
    void yaw(float degrees);

    Vec3 backAxis() const { return back_; }
    Vec3 rightAxis() const { return right_; }
    Vec3 upAxis() const { return up_; }
    Point3 position() const { return position_; }
    float nearPlane() const { return near_; }
    float farPlane() const { return far_; }
    void setNearPlane(float value) { near_ = value; }
    void setFarPlane(float value) { far_ = value; }

    // The view matrix loadView hands to GL, for callers and tests.
    void viewMatrix(float out[16]) const;

private:
    void loadView() const;
    // Turns two axes by `degrees` in their common plane: a' = c a - s b, b' = s a + c b.
    static void rotatePair(Vec3& a, Vec3& b, float degrees);

    Vec3 right_, up_, back_;
    Point3 position_;
    float near_ = 0.1f;
    float far_ = 10.0f;
};

extern Camera camera;
