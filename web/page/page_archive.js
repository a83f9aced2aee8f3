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

  // It holds none of the blocks that program (or both) reads.
  holdsNone(size, program = null) {
    const n = this.number(program);
    return this.module._web_archive_blocks_missing(size, n) === this.module._web_archive_blocks_read(n);
  }

  number(program) {
    return program === null ? -1 : PROGRAM_NUMBER[program];
  }
}
