/* The yardstick for qelvaro-calc --csv: reads the same list line by line, converts every slot
   text with strtod and prints it with printf("%.3f"), with no geometry. The generated lists have
   no quoted fields, so splitting at commas reads them right. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char* argv[]) {
  FILE* in = argc > 1 ? fopen(argv[1], "rb") : stdin;
  if (in == NULL) {
    perror(argv[1]);
    return 2;
  }
  static char line[1 << 16];
  long rows = 0;
  while (fgets(line, sizeof line, in) != NULL) {
    line[strcspn(line, "\r\n")] = '\0';
    if (rows++ == 0) {
      printf("%s,v1,v2,v3,v4,v5\r\n", line);
      continue;
    }
    /* id, solid, then the slot texts */
    char* field = line;
    for (int column = 0; field != NULL; ++column) {
      char* comma = strchr(field, ',');
      if (comma != NULL) *comma = '\0';
      if (column < 2) {
        fputs(field, stdout);
      } else if (*field != '\0') {
        printf(",%.3f", strtod(field, NULL));
      } else {
        putchar(',');
      }
      field = comma != NULL ? comma + 1 : NULL;
    }
    fputs("\r\n", stdout);
  }
  return 0;
}
