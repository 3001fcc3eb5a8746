#include "report/final_report.h"

#include <cstdarg>
#include <cstdio>

#include "data/console.h"
#include "data/output_files.h"
#include "model/objective.h"
#include "model/route_vector.h"

namespace cvrp {

namespace {

constexpr const char* report_file = "solucao.dat";

// False when a character could not be written.
bool asterisks(std::FILE* stream, int count) {
  bool written = true;
  for (int i = 0; i < count; ++i) written = std::fputc('*', stream) != EOF && written;
  return written;
}

// A rule of asterisks on the console, then `newlines` line ends.
void console_rule(run_context& ctx, int count, int newlines) {
  std::FILE* stream = ctx.given.console;
  if (stream == nullptr) return;
  bool written = asterisks(stream, count);
  for (int i = 0; i < newlines; ++i) written = std::fputc('\n', stream) != EOF && written;
  if (!written) note_console_failure(ctx);
}

// The report's lines; none when its file could not be opened (a failure
// that the run's context defers: the console still gets the report).
[[gnu::format(printf, 2, 3)]] void file_print(std::FILE* file, const char* format, ...) {
  if (file == nullptr) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(file, format, args);
  va_end(args);
}

void file_rule(std::FILE* file, int count, int newlines) {
  if (file == nullptr) return;
  asterisks(file, count);
  for (int i = 0; i < newlines; ++i) std::fputc('\n', file);
}

}  // namespace

void write_final_report(float fomin, const int32_t* demand, int32_t n, int32_t capacity,
                        const int32_t* best, float** dist, int32_t m, run_context* ctx) {
  write_final_report_of(fomin, total_distance(m, dist, best), demand, n, capacity, best, m, ctx);
}

void write_final_report_of(float fomin, float total, const int32_t* demand, int32_t n,
                           int32_t capacity, const int32_t* best, int32_t m, run_context* ctx) {
  run_context process;  // standard output and the working directory
  run_context& c = ctx != nullptr ? *ctx : process;
  int32_t routes_left = count_used_trucks(m, best);
  int32_t load = 0;
  int32_t truck = 1;

  reset_file(report_file, ctx);
  std::FILE* file = open_output_or_exit(report_file, "a+", ctx);

  const int32_t minimum = min_trucks(demand, n + 1, capacity);
  const double distance = total;

  console_rule(c, 80, 1);
  console_rule(c, 24, 0);
  console_print(c, " RELATORIO FINAL ");
  console_rule(c, 39, 1);
  file_rule(file, 35, 0);
  file_print(file, " RELATORIO FINAL ");
  file_rule(file, 56, 1);

  console_print(c, "Valor da funcao objetivo = %f\n", static_cast<double>(fomin));
  file_print(file, "Valor da fun\xE7\xE3o objetivo = %f\n", static_cast<double>(fomin));
  console_print(c, "Numero minimo de caminhoes necessarios = %d\n", minimum);
  file_print(file,
             "N\xFAmero m\xEDnimo de caminh\xF5"
             "es necess\xE1rios = %d\n",
             minimum);
  console_print(c, "Numero de caminhoes utilizados         = %d\n", routes_left);
  file_print(file,
             "N\xFAmero de caminh\xF5"
             "es utilizados         = %d\n\n",
             routes_left);
  console_print(c, "Distancia total percorrida = %f\n", distance);
  file_print(file, "Dist\xE2ncia total percorrida = %f Kilometros\n", distance);
  console_rule(c, 80, 1);
  file_rule(file, 117, 4);

  console_print(c, "Tecle enter para continuar");
  console_rule(c, 25, 0);
  console_print(c, " ROTEIRO ");
  console_rule(c, 46, 1);
  file_rule(file, 34, 0);
  file_print(file, " ROTEIRO DE CADA CAMINH\xC3O ");
  file_rule(file, 67, 4);

  console_print(c, "Caminhao[1] - Deposito --> ");
  file_print(file, "Caminhao[1] - Deposito --> ");
  for (int32_t i = 1; i <= m - 1; ++i) {
    const int32_t node = best[i];
    if (node != depot) {
      load += demand[node];
      console_print(c, "%d --> ", node);
      file_print(file, "%d --> ", node);
    } else if (best[i - 1] != depot) {
      --routes_left;
      const int32_t finished = truck++;
      console_print(c, "Deposito\n");
      file_print(file, "Deposito\n");
      console_print(c, "Carga[%d] = %d\n", finished, load);
      file_print(file, "Carga[%d] = %d\n", finished, load);
      load = 0;
      console_rule(c, 80, 2);
      file_rule(file, 96, 3);
      if (routes_left > 0) {
        console_print(c, "Caminhao[%d] - Deposito --> ", truck);
        file_print(file, "Caminhao[%d] - Deposito --> ", truck);
      }
    }
  }
  // Every write to the file is checked at once here: a failed one leaves
  // the stream's error indicator set, and the close flushes the rest.
  close_output_or_exit(file, report_file, true, ctx);
}

}  // namespace cvrp
