// What the page says of an archive file, in brim's own words: the check is brim's, compiled into
// the programs' module (page_archive_check.cpp), asked through an instance that runs nothing.
export const PROGRAM_NUMBER = { titlemenu: 0, animscene: 1 };

export class ArchiveCheck {
  constructor(module) {
    this.module = module;
  }

  // The line brim says of a file of that size ("" when it holds every block); program: a name, or
  // null for both programs.
  line(name, size, program = null) {
    return this.module.ccall('web_archive_check', 'string', ['string', 'number', 'number'],
                             [name, size, this.number(program)]);
  }

  // What brim's archive check finds in the file's bytes (a Uint8Array): [] when every block the
  // program (or both) reads has the shape its reader needs, else one line per finding in brim's
  // words; the first is the one brim run refuses the archive with.
  findings(bytes, program = null) {
    const m = this.module;
    const at = m._malloc(Math.max(bytes.length, 1));
    try {
      m.HEAPU8.set(bytes, at);
      const text = m.ccall('web_archive_findings', 'string', ['number', 'number', 'number'],
                           [at, bytes.length, this.number(program)]);
      return text === '' ? [] : text.split('\n');
    } finally {
      m._free(at);
    }
  }

  // It holds none of the blocks that program (or both) reads.
  holdsNone(size, program = null) {
    const n = this.number(program);
    return this.module._web_archive_blocks_missing(size, n) === this.module._web_archive_blocks_read(n);
  }

  number(program) {
    return program === null ? -1 : PROGRAM_NUMBER[program];
  }
}
