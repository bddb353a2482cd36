/*
 * Sets GL's projection and modelview matrices for the global camera. lookAt builds an orthonormal
 * right, up and back basis from the eye, the target and the up hint. move, roll, pitch and yaw
 * then change the eye or that basis, and each reloads the modelview matrix through loadView, so
 * GL_MODELVIEW is the matrix mode after every call.
 */
#include "math/camera.h"

#include <epoxy/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "frame/frame_state.h"

Camera camera;

void Camera::ortho2D() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(-1, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
}

void Camera::perspective(float extraFov) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const float aspect = float(frameState.width()) / float(frameState.height());
    // The aspect comes from frameState's virtual screen, 800 / 600 = 1.333. extraFov widens the
    // 45-degree vertical field, so perspective(15) gives 60 degrees.
    gluPerspective(45.0f + extraFov, aspect, near_, far_);
    glMatrixMode(GL_MODELVIEW);
}

void Camera::lookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ,
                    float upX, float upY, float upZ) {
    position_.set(eyeX, eyeY, eyeZ);
    back_.set(eyeX - targetX, eyeY - targetY, eyeZ - targetZ);
    // Right comes from the raw up hint, then up is rebuilt as back x right, so the three axes are
    // perpendicular even when the hint is not.
    right_ = Vec3(upX, upY, upZ).cross(back_);
    back_.normalize();
    right_.normalize();
    up_ = back_.cross(right_);
    loadView();
}

void Camera::move(float alongRight, float alongUp, float alongBack) {
    // Moves along the camera's own axes; back points from target to eye, so move(0, 0, -1) steps
    // one unit towards what the camera faces.
    position_.x += alongRight * right_.x + alongUp * up_.x + alongBack * back_.x;
    position_.y += alongRight * right_.y + alongUp * up_.y + alongBack * back_.y;
    position_.z += alongRight * right_.z + alongUp * up_.z + alongBack * back_.z;
    loadView();
}

void Camera::rotatePair(Vec3& a, Vec3& b, float degrees) {
    const float radians = degrees * 0.017453292f;
    const float c = std::cos(radians), s = std::sin(radians);
    const Vec3 oldA = a, oldB = b;
    a.set(c * oldA.x - s * oldB.x, c * oldA.y - s * oldB.y, c * oldA.z - s * oldB.z);
    b.set(s * oldA.x + c * oldB.x, s * oldA.y + c * oldB.y, s * oldA.z + c * oldB.z);
}

void Camera::roll(float degrees) {
    // With 90 degrees, right becomes minus the old up and up becomes the old right.
    rotatePair(right_, up_, degrees);
    loadView();
}

void Camera::pitch(float degrees) {
    rotatePair(back_, up_, degrees);
    loadView();
}

void Camera::yaw(float degrees) {
    rotatePair(back_, right_, degrees);
    loadView();
}

void Camera::viewMatrix(float m[16]) const {
    const Vec3 eye(position_.x, position_.y, position_.z);
    const Vec3* rows[3] = {&right_, &up_, &back_};
    // Each row is one axis, so the eye's frame maps onto x, y and z. The last column holds minus
    // each axis dotted with the eye, so the eye lands at the origin: eye (0, 0, 5) with back (0,
    // 0, 1) gives m[14] = -5.
    for (int r = 0; r < 3; ++r) {
        m[0 + r] = rows[r]->x;
        m[4 + r] = rows[r]->y;
        m[8 + r] = rows[r]->z;
        m[12 + r] = -rows[r]->dot(eye);
    }
    m[3] = m[7] = m[11] = 0;
    m[15] = 1;
}

void Camera::loadView() const {
    float m[16];
    viewMatrix(m);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(m);
}
