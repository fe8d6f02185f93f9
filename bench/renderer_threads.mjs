// Processor time of a browser's page processes by thread, read from /proc (Linux): what a page's
// main thread spent over a stretch of a benchmark, which a loaded machine's waiting leaves out.
import { readdir, readFile } from 'node:fs/promises';

async function stat_fields(path) {
  const text = await readFile(path, 'utf8');
  return { name: text.slice(text.indexOf('(') + 1, text.lastIndexOf(')')), fields: text.slice(text.lastIndexOf(')') + 2).split(' ') };
}

// Page processes started by this process (the browser it launched, and the browser's children).
async function page_processes() {
  const found = [];
  for (const pid of await readdir('/proc')) {
    if (!/^\d+$/.test(pid)) continue;
    try {
      if (!(await readFile(`/proc/${pid}/cmdline`, 'utf8')).includes('--type=renderer')) continue;
      let parent = Number(pid);
      for (let depth = 0; depth < 6 && parent > 1; depth += 1) {
        parent = Number((await stat_fields(`/proc/${parent}/stat`)).fields[1]);
        if (parent === process.pid) {
          found.push(pid);
          break;
        }
      }
    } catch {
      // A process that ended while being read.
    }
  }
  return found;
}

/** Milliseconds of processor time so far per thread name, summed over this run's page processes. */
export async function page_thread_times() {
  const ticks = 1000 / 100;
  const totals = {};
  for (const pid of await page_processes()) {
    for (const tid of await readdir(`/proc/${pid}/task`).catch(() => [])) {
      try {
        const { name, fields } = await stat_fields(`/proc/${pid}/task/${tid}/stat`);
        // utime and stime, fields 14 and 15 of stat.
        totals[name] = (totals[name] ?? 0) + (Number(fields[11]) + Number(fields[12])) * ticks;
      } catch {
        // A thread that ended while being read.
      }
    }
  }
  return totals;
}

/** What each thread spent between two readings of `page_thread_times`. */
export function thread_time_spent(before, after) {
  return Object.fromEntries(Object.entries(after).map(([name, ms]) => [name, ms - (before[name] ?? 0)]));
}
