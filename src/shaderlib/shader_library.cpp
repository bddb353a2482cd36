// ShaderLibrary: program loading, the "shaders.log" protocol and uniforms.
#include "shaderlib/shader_library.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>

#include "assets/data_files.h"
#include "assets/text_file.h"
#include "platform/program_folders.h"
#include "shaderlib/shader_source.h"

// The single library the scenes share; its destructor deletes GL objects only when the
// shader-object extensions are reported.
ShaderLibrary shaderLibrary;

namespace {

const char* const kListPath = "shaders.cfg";
const char* const kLogName = "shaders.log";
// glGetInfoLogARB is given one less than this, so the buffer always keeps a terminating NUL.
constexpr int kInfoLogCapacity = 10000;

// Each message opens, appends and closes, so the log survives a crash.
void logText(const std::string& text) {
    FILE* file = std::fopen(program_folders::logPath(kLogName).c_str(), "a");
    // When the log cannot be opened the message is dropped and loading carries on.
    if (file == nullptr) return;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

// Where the details are, when there is a log to read them in.
std::string logReference() {
    const std::string path = program_folders::logPath(kLogName);
    // An empty log path adds nothing, so the message then ends without a pointer to the log.
    return path.empty() ? "" : " (details in " + path + ")";
}

std::string infoLog(GLhandleARB object) {
    char buffer[kInfoLogCapacity] = {};
    GLsizei length = 0;
    glGetInfoLogARB(object, kInfoLogCapacity - 1, &length, buffer);
    // The clamp keeps a negative or oversized length reported by the driver from reading outside
    // the buffer.
    return std::string(buffer, static_cast<size_t>(std::clamp(length, 0, kInfoLogCapacity - 1)));
}

int objectParameter(GLhandleARB object, GLenum name) {
    GLint value = 0;
    // The value stays 0 if the query writes nothing, which callers read as failure.
    glGetObjectParameterivARB(object, name, &value);
    return value;
}

bool shaderObjectsSupported() {
    return epoxy_has_gl_extension("GL_ARB_shader_objects") && epoxy_has_gl_extension("GL_ARB_vertex_shader") &&
           epoxy_has_gl_extension("GL_ARB_fragment_shader");
}

void deleteObject(uint32_t& handle) {
    // Handle 0 is never passed to the driver, and resetting to 0 lets a record be released twice.
    if (handle != 0) glDeleteObjectARB(handle);
    handle = 0;
}

void releaseRecord(ShaderRecord& record) {
    deleteObject(record.program);
    deleteObject(record.vertexShader);
    deleteObject(record.fragmentShader);
}

}  // namespace

ShaderLibrary::~ShaderLibrary() {
    // Without the extensions the ARB entry points cannot be called, so nothing is deleted.
    if (shaderObjectsSupported()) deleteAll();
}

bool ShaderLibrary::init() {
    // Opening with "w" empties the log, so each init starts a fresh one; a failed open is ignored.
    if (FILE* file = std::fopen(program_folders::logPath(kLogName).c_str(), "w")) std::fclose(file);
    return loadAll();
}

bool ShaderLibrary::loadAll() {
    // Reset first so a second call reports only its own outcome.
    loadProblem_.clear();
    loadProblemFile_.clear();
    damaged_ = false;
    if (!shaderObjectsSupported()) {
        loadProblem_ = "the GL driver has no GLSL shader objects: the scenes draw without their programs";
        return false;
    }
    const TextFile file(kListPath, shadersrc::kMaxListBytes);
    // An unreadable list sets a problem but leaves damaged_ false: the data is absent, not
    // damaged.
    if (file.data() == nullptr) {
        loadProblem_ = std::string("cannot read the shader list ") + kListPath + ": the scenes draw without their programs";
        loadProblemFile_ = kListPath;
        return false;
    }
    data_files::noteLoaded(kListPath, file.data(), size_t(file.length()));
    const shadersrc::ShaderList list = shadersrc::parseShaderList(file.data(), static_cast<size_t>(file.length()));
    int usable = 0;
    // Each usable flag adds 1 or 0.
    for (const shadersrc::ListLine& line : list.lines) usable += line.usable;
    int loaded = 0;
    for (size_t i = 0; i < list.lines.size(); ++i) {
        const shadersrc::ListLine& line = list.lines[i];
        if (!line.usable) {
            // Keeps the line's index so every later program keeps its own.
            logText("Skipped line " + std::to_string(i + 1) + ": not a program name\n");
            add("");
            continue;
        }
        // The first failure stops the loop; later names get records only when scenes find() them.
        // Failure texts begin with the file name, so "x.fsp does not compile" gives the file
        // "x.fsp".
        if (const std::string failure = loadProgram(line.name); !failure.empty()) {
            loadProblemFile_ = failure.substr(0, failure.find(' '));
            loadProblem_ = failure;
            break;
        }
        ++loaded;
    }
    if (!list.complete) logText("Skipped the lines after line " + std::to_string(shadersrc::kMaxListLines) + "\n");
    if (loaded < int(list.lines.size()) || !list.complete) {
        // A load failure is reported first; otherwise a complete list means unusable lines, and an
        // incomplete one means the cut at kMaxListLines.
        const std::string why = !loadProblem_.empty() ? ": " + loadProblem_
                                : list.complete    ? ": " + std::string(kListPath) + " lists names that are none"
                                                   : ": " + std::string(kListPath) + " is longer than the list may be";
        if (loadProblemFile_.empty()) loadProblemFile_ = kListPath;
        loadProblem_ = std::to_string(loaded) + " of the " + std::to_string(list.lines.size()) +
                       (list.complete ? "" : "+") + " listed shader programs loaded" + why + logReference();
        damaged_ = true;
    }
    return loaded == usable && list.complete;
}

std::string ShaderLibrary::loadProgram(const std::string& name) {
    add(name.c_str());
    // A name listed twice loads into its first record.
    ShaderRecord& record = *recordAt(find(name.c_str()));
    // Releasing first means a name loaded again deletes its old objects before new ones are made;
    // on any later failure program stays 0, so use() selects the fixed pipeline.
    releaseRecord(record);
    record.vertexShader = glCreateShaderObjectARB(GL_VERTEX_SHADER_ARB);
    record.fragmentShader = glCreateShaderObjectARB(GL_FRAGMENT_SHADER_ARB);
    logText("Loading shaders\n");
    const std::string vertex = name + ".vsp", fragment = name + ".fsp";
    if (!loadSource(record.vertexShader, vertex)) return vertex + " is missing, empty or not a shader source";
    if (!loadSource(record.fragmentShader, fragment)) return fragment + " is missing, empty or not a shader source";
    if (!compile(record.vertexShader)) return vertex + " does not compile";
    if (!compile(record.fragmentShader)) return fragment + " does not compile";
    const GLhandleARB program = glCreateProgramObjectARB();
    glAttachObjectARB(program, record.vertexShader);
    glAttachObjectARB(program, record.fragmentShader);
    if (!link(program)) {
        glDeleteObjectARB(program);
        return vertex + " and " + fragment + " do not link";
    }
    // The program is stored only after a successful link.
    record.program = program;
    return "";
}

int ShaderLibrary::find(const char* name) {
    const int index = lookup(name);
    // An unknown name gets a fresh record with program 0.
    return index >= 0 ? index : add(name);
}

void ShaderLibrary::use(int index) {
    const ShaderRecord* record = recordAt(index);
    // An index with no record also selects the fixed pipeline.
    glUseProgramObjectARB(record ? record->program : 0);
}

void ShaderLibrary::useFixed() { glUseProgramObjectARB(0); }

int ShaderLibrary::uniformLocation(int index, const char* name) const {
    const ShaderRecord* record = recordAt(index);
    // Returning -1 for program 0 or a null name lets every setter return false without a GL call;
    // the driver also gives -1 for an inactive uniform.
    if (record == nullptr || record->program == 0 || name == nullptr) return -1;
    return glGetUniformLocationARB(record->program, name);
}

bool ShaderLibrary::setUniform1i(int index, const char* name, int32_t value) {
    const int location = uniformLocation(index, name);
    if (location < 0) return false;
    // glUniform acts on the current program, so the location is only meaningful once this index's
    // program is in use.
    glUniform1iARB(location, value);
    return true;
}

bool ShaderLibrary::setUniform1f(int index, const char* name, float value) {
    const int location = uniformLocation(index, name);
    if (location < 0) return false;
    glUniform1fARB(location, value);
    return true;
}

bool ShaderLibrary::setUniform4f(int index, const char* name, const Vec4& value) {
    const int location = uniformLocation(index, name);
    if (location < 0) return false;
    const GLfloat components[4] = {value.x, value.y, value.z, value.w};
    glUniform4fvARB(location, 1, components);
    return true;
}

bool ShaderLibrary::setUniformMatrix4(int index, const char* name, const float matrix[16]) {
    const int location = uniformLocation(index, name);
    if (location < 0) return false;
    // GL_FALSE reads the sixteen floats column by column, as GL stores matrices.
    glUniformMatrix4fvARB(location, 1, GL_FALSE, matrix);
    return true;
}

void ShaderLibrary::deleteAll() {
    // Records and their indices stay, so find() keeps returning the same index.
    for (ShaderRecord& record : records_) releaseRecord(record);
}

bool ShaderLibrary::loadSource(uint32_t shader, const std::string& path) {
    logText("loading shader " + path + "\n");
    const TextFile file(path.c_str(), shadersrc::kMaxSourceBytes);
    if (file.data()) data_files::noteLoaded(path, file.data(), size_t(file.length()));
    const std::string text =
        file.data() ? shadersrc::unscramble(file.data(), static_cast<size_t>(file.length())) : std::string();
    // A missing file and one that unscrambles to nothing both count as failure.
    if (text.empty()) {
        logText("Failed\n");
        return false;
    }
    const GLcharARB* source = text.c_str();
    // With no lengths given, the source is read up to its first NUL byte.
    glShaderSourceARB(shader, 1, &source, nullptr);
    logText("Ok\n");
    return true;
}

bool ShaderLibrary::compile(uint32_t shader) {
    logText("Compile shader\n");
    glCompileShaderARB(shader);
    // Only a status of exactly 1 counts as compiled.
    if (objectParameter(shader, GL_OBJECT_COMPILE_STATUS_ARB) == 1) {
        logText("\n");
        return true;
    }
    logText(infoLog(shader) + "\n");
    return false;
}

bool ShaderLibrary::link(uint32_t program) {
    glLinkProgramARB(program);
    logText("Linking program\n");
    const int status = objectParameter(program, GL_OBJECT_LINK_STATUS_ARB);
    logText(status != 0 ? "Ok\n" : infoLog(program));
    return status == 1;
}
