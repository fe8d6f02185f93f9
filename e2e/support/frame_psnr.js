import { execFile } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';

const run = promisify(execFile);

async function psnr(a, b) {
  const { stderr } = await run('ffmpeg', ['-v', 'info', '-i', a, '-i', b, '-lavfi', 'psnr', '-f', 'null', '-']);
  const average = /average:(\S+)/.exec(stderr)?.[1];
  return average === 'inf' ? 100 : Number(average);
}

function extractFrame(file, index, png, filter = null) {
  const select = `select=eq(n\\,${index})${filter !== null ? `,${filter}` : ''}`;
  return run('ffmpeg', ['-v', 'error', '-y', '-i', file, '-vf', select, '-frames:v', '1', png]);
}

/**
 * ffmpeg's PSNR of frame `index` of the video against frame `sourceIndex` of the source, passed
 * through `filter` first (a crop and scale that gives the picture expected, for example).
 */
export async function framePsnr(video, index, source, sourceIndex, filter = null) {
  const scratch = await mkdtemp(join(tmpdir(), 'vantorix-psnr-'));
  try {
    const frame = join(scratch, 'frame.png');
    const expected = join(scratch, 'expected.png');
    await extractFrame(video, index, frame);
    await extractFrame(source, sourceIndex, expected, filter);
    return await psnr(frame, expected);
  } finally {
    await rm(scratch, { recursive: true, force: true });
  }
}

/** ffmpeg's PSNR of one region (`crop`, an ffmpeg crop) of frame `index` of `a` against frame `otherIndex` of `b`. */
export async function regionPsnr(a, index, b, otherIndex, crop) {
  const scratch = await mkdtemp(join(tmpdir(), 'vantorix-psnr-'));
  try {
    const first = join(scratch, 'a.png');
    const second = join(scratch, 'b.png');
    await extractFrame(a, index, first, crop);
    await extractFrame(b, otherIndex, second, crop);
    return await psnr(first, second);
  } finally {
    await rm(scratch, { recursive: true, force: true });
  }
}

/**
 * Which of the source's frames `candidates` (indexes) shows the picture of frame `index` of the
 * video: the one most alike by ffmpeg's PSNR. Colour handling may differ between the two files, so
 * only the ranking counts, not the figure.
 */
export async function closestSourceFrame(video, index, source, candidates) {
  const scratch = await mkdtemp(join(tmpdir(), 'vantorix-psnr-'));
  try {
    const frame = join(scratch, 'frame.png');
    await extractFrame(video, index, frame);
    let best = null;
    for (const candidate of candidates) {
      const picture = join(scratch, `source-${candidate}.png`);
      await extractFrame(source, candidate, picture);
      const score = await psnr(frame, picture);
      if (best === null || score > best.score) best = { candidate, score };
    }
    return best.candidate;
  } finally {
    await rm(scratch, { recursive: true, force: true });
  }
}
