import { execFile } from 'node:child_process';
import { promisify } from 'node:util';

const run = promisify(execFile);

/** What ffprobe reads of a file: its format, streams, and each video frame's time and key flag. */
export async function probeFile(path) {
  const { stdout } = await run('ffprobe', ['-v', 'error', '-print_format', 'json', '-show_format', '-show_streams', path], { maxBuffer: 64 * 1024 * 1024 });
  const info = JSON.parse(stdout);
  const frames = await run(
    'ffprobe',
    ['-v', 'error', '-select_streams', 'v:0', '-show_entries', 'frame=pts_time,key_frame,duration_time', '-print_format', 'json', path],
    { maxBuffer: 256 * 1024 * 1024 },
  );
  const video = JSON.parse(frames.stdout).frames ?? [];
  return {
    durationMs: Number(info.format.duration) * 1000,
    sizeBytes: Number(info.format.size),
    formatName: info.format.format_name,
    brand: info.format.tags?.major_brand ?? null,
    streams: info.streams.map((stream) => ({ type: stream.codec_type, codec: stream.codec_name, width: stream.width, height: stream.height })),
    frames: video.map((frame) => ({ timeMs: Number(frame.pts_time) * 1000, key: frame.key_frame === 1, durationMs: Number(frame.duration_time) * 1000 })),
  };
}
