// ShaderLibrary: every GLSL program of the show. init() reads the program list
// "shaders.cfg", loads each program's scrambled ".vsp"/".fsp" sources,
// compiles and links them through GL_ARB_shader_objects and writes the steps
// to "shaders.log". Scenes find programs by name (or index), make one
// current, set uniforms by name and return to the fixed pipeline. The files
// read are noted as data the frames are drawn from. Depends on libepoxy, the
// named registry, TextFile, data_files and the source formats of
// shader_source.h.
#pragma once
#include <cstdint>
#include <string>

#include "assets/named_registry.h"
#include "math/vec.h"

struct ShaderRecord : NamedRecord {
    // GL object handles; 0 until loaded (0 selects the fixed pipeline).
    uint32_t vertexShader = 0;
    uint32_t fragmentShader = 0;
    uint32_t program = 0;
};

class ShaderLibrary : public NamedRegistry<ShaderRecord> {
public:
    ~ShaderLibrary() override;

    // Truncates "shaders.log", then loadAll().
    bool init();
    // Loads every program of "shaders.cfg"; true when the whole list was
    // processed, false at the first program that fails to load.
    bool loadAll();
    // After init(): "" when every listed program loaded, else one line saying
    // how many did and naming the file that failed (or that the list is
    // unreadable), pointing at "shaders.log".
    const std::string& loadProblem() const { return loadProblem_; }
    // The file the problem is about (the failing source, or "shaders.cfg"),
    // or "" when it is about no one file.
    const std::string& loadProblemFile() const { return loadProblemFile_; }
    // True when the list was read but a program or a line of it failed: the
    // data files are damaged, not absent (nor the driver without GLSL).
    bool damaged() const { return damaged_; }
    // lookup(), or add() of a name not yet known: never -1.
    int find(const char* name);

    // An index without a linked program selects the fixed pipeline.
    void use(int index);
    void useFixed();

    // Set a uniform of the current program, looked up in the program of
    // index (callers use() that index first). False when the program has no
    // active uniform of that name.
    bool setUniform1i(int index, const char* name, int32_t value);
    bool setUniform1f(int index, const char* name, float value);
    bool setUniform4f(int index, const char* name, const Vec4& value);
    bool setUniformMatrix4(int index, const char* name, const float matrix[16]);

    // Deletes every record's GL objects (records stay, with handles 0).
    void deleteAll();

    bool loadSource(uint32_t shader, const std::string& path);
    bool compile(uint32_t shader);
    bool link(uint32_t program);

private:
    // "" when the program loaded, else what failed, naming the file.
    std::string loadProgram(const std::string& name);
    int uniformLocation(int index, const char* name) const;

    std::string loadProblem_;
    std::string loadProblemFile_;
    bool damaged_ = false;
};

extern ShaderLibrary shaderLibrary;
