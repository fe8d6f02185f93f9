#!/usr/bin/env node
// Synthesises the built-in sound effects with FFmpeg's generators and filters and writes them as
// AAC in M4A to ui/public/sfx/<id>.m4a, each levelled to its catalogue loudness and sample peak as
// FFmpeg's ebur128 filter measures them (a file shorter than the 400 ms measuring block is
// measured padded with silence to it). Run it again after changing a sound; the output is
// deterministic. Usage: node scripts/make_sound_effects.mjs [id…]
import { execFile } from 'node:child_process';
import { mkdir, readFile } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import { promisify } from 'node:util';

const run = promisify(execFile);
const repository = resolve(import.meta.dirname, '..');
const output = join(repository, 'ui', 'public', 'sfx');
const RATE = 48000;
const LOUDNESS_TOLERANCE = 0.3;
const PEAK_TOLERANCE = 0.5;

// The catalogue's numbers, read from the interface's own table so that both agree.
async function catalogue() {
  const source = await readFile(join(repository, 'ui', 'src', 'edit_model', 'audio', 'sound_effects.ts'), 'utf8');
  const entry = /effect\('([a-z-]+)', '[^']*', '[a-z]+', (\d+), (-?[\d.]+), (-?[\d.]+),/g;
  return [...source.matchAll(entry)].map(([, id, ms, loudness, peak]) => ({ id, ms: Number(ms), loudness: Number(loudness), peak: Number(peak) }));
}

// Expressions of t (seconds) for aevalsrc; noise(k) is seeded and repeatable.
const noise = (k) => `(random(${k})*2-1)`;
const sine = (f) => `sin(2*PI*${f}*t)`;
// A tone sweeping from f0 to f1 over d seconds (its phase is the integral of the frequency).
const sweep = (f0, f1, d) => `sin(2*PI*(${f0}*t+(${f1}-${f0})*t*t/(2*${d})))`;
const decay = (rate, from = 0) => `exp(-${rate}*max(0,t-${from}))*gte(t,${from})`;
const window = (from, to) => `between(t,${from},${to})`;
const hump = (d) => `sin(PI*t/${d})`;
const square = (f) => `(2*gte(sin(2*PI*${f}*t),0)-1)`;

// Each sound: an aevalsrc expression and the filters that shape it.
const SOUNDS = {
  click: { expr: `${decay(45)}*(0.6*${sine(3200)}+0.5*${noise(0)}*${decay(200)})`, filters: 'highpass=f=800' },
  'soft-click': { expr: `${decay(40)}*(0.7*${sine(1400)}+0.4*${noise(0)}*${decay(200)})`, filters: 'lowpass=f=3000' },
  tap: { expr: `${decay(35)}*(0.8*${sine(900)}+0.3*${noise(0)}*${decay(300)})` },
  'toggle-on': { expr: `${window(0, 0.09)}*${decay(30)}*${sine(620)}+${window(0.1, 0.2)}*${decay(30, 0.1)}*${sine(930)}` },
  'toggle-off': { expr: `${window(0, 0.09)}*${decay(30)}*${sine(930)}+${window(0.1, 0.2)}*${decay(30, 0.1)}*${sine(620)}` },
  pop: { expr: `${decay(40)}*${sweep(280, 1100, 0.16)}` },
  notification: { expr: `${decay(0.9)}*(${sine(1320)}+0.35*${sine(2640)}+0.15*${sine(3960)})` },
  success: {
    expr: `${decay(1.3)}*${sine(523.25)}+${decay(1.3, 0.12)}*${sine(659.25)}+${decay(1.3, 0.24)}*${sine(783.99)}+0.5*${decay(1.3, 0.36)}*${sine(1046.5)}`,
  },
  error: { expr: `(${window(0, 0.18)}+${window(0.22, 0.4)})*${square(150)}*(0.7+0.3*${sine(7)})`, filters: 'lowpass=f=2500' },
  'whoosh-short': { expr: `${hump(0.55)}^2*${noise(0)}`, filters: 'lowpass=f=2200,highpass=f=250' },
  'whoosh-long': { expr: `${hump(1.3)}^2*${noise(0)}`, filters: 'lowpass=f=1800,highpass=f=200' },
  'swoosh-up': { expr: `${hump(0.75)}^2*(${noise(0)}*0.8+0.3*${sweep(300, 1800, 0.75)})`, filters: 'highpass=f=300' },
  'swoosh-down': { expr: `${hump(0.75)}^2*(${noise(0)}*0.8+0.3*${sweep(1800, 300, 0.75)})`, filters: 'highpass=f=200' },
  riser: { expr: `(t/2.6)^2*(0.6*${sweep(180, 1400, 2.6)}+0.4*${noise(0)})`, filters: 'lowpass=f=5000' },
  downer: { expr: `(1-t/2)^1.5*(0.8*${sweep(900, 90, 2)}+0.2*${noise(0)})`, filters: 'lowpass=f=3000' },
  impact: { expr: `${decay(2.2)}*${sweep(90, 40, 2)}+0.8*${decay(18)}*${noise(0)}`, filters: 'lowpass=f=4000' },
  glitch: {
    expr: `gte(sin(2*PI*23*t),-0.3)*(${window(0, 0.12)}*${square(440)}+${window(0.12, 0.25)}*${square(1250)}+${window(0.25, 0.37)}*${noise(0)}+${window(0.37, 0.5)}*${square(220)})`,
    filters: 'lowpass=f=6000',
  },
  'bubble-pop': { expr: `${decay(45)}*${sweep(400, 1700, 0.12)}` },
  sparkle: {
    expr: [0, 0.15, 0.3, 0.45, 0.6, 0.75].map((at, i) => `${decay(4, at)}*${sine([2637, 3136, 3520, 3951, 4186, 4699][i])}`).join('+'),
  },
  'camera-shutter': { expr: `(${decay(60)}+0.8*${decay(70, 0.14)})*${noise(0)}`, filters: 'highpass=f=1200' },
  'typewriter-key': { expr: `${decay(90)}*(0.7*${noise(0)}+0.5*${sine(2600)})`, filters: 'highpass=f=500' },
  'drum-hit': { expr: `${decay(9)}*${sweep(160, 45, 0.3)}+0.7*${decay(22, 0.3)}*${noise(0)}`, filters: 'lowpass=f=7000' },
  'cash-ding': { expr: `${decay(0.8, 0.05)}*(${sine(1760)}+0.5*${sine(2637)})+${window(0, 0.05)}*${decay(60)}*${noise(0)}` },
  boing: { expr: `${decay(3.5)}*sin(2*PI*(180*t+260*t*t+8*(1-cos(2*PI*9*t))/(2*PI*9)))` },
};

const MEASURE = 'apad=whole_dur=0.4,ebur128=peak=sample';

function loudness_of(stderr) {
  const summary = stderr.slice(stderr.lastIndexOf('Summary:'));
  return { loudness: Number(/I:\s+(-?[\d.]+) LUFS/.exec(summary)?.[1]), peak: Number(/Peak:\s+(-?[\d.inf]+) dBFS/.exec(summary)?.[1]) };
}

async function ffmpeg(args) {
  const { stderr } = await run('ffmpeg', ['-hide_banner', '-nostats', ...args], { maxBuffer: 64 * 1024 * 1024 });
  return stderr;
}

/**
 * The sound's filter graph with its crest shaped by `crest_db`: below 0 a look-ahead limiter holds
 * its peaks that far under its own peak (a smooth gain, so encoding does not ring past it); above
 * 0 a short strike at the start lifts its peak; then the gain.
 */
function graph(sound, seconds, raw_peak_db, crest_db, gain_db) {
  const peak = 10 ** (raw_peak_db / 20);
  const strike = crest_db > 0 ? peak * (10 ** (crest_db / 20) - 1) : 0;
  const scale = 10 ** (gain_db / 20);
  // The limiter works on a level of its own: bring the peak to full scale first, then back.
  const limiter = crest_db < 0 ? `volume=${1 / peak},alimiter=limit=${10 ** (crest_db / 20)}:attack=2:release=30:level=false,volume=${peak}` : null;
  return [
    `aevalsrc=exprs='${sound.expr}':s=${RATE}:c=mono:d=${seconds}`,
    sound.filters,
    `aeval=exprs='val(0)+${strike}*exp(-t/0.0015)*sin(2*PI*2500*t)':c=same`,
    limiter,
    `volume=${scale}`,
    `apad=whole_dur=${seconds}`,
    `atrim=end=${seconds}`,
  ]
    .filter(Boolean)
    .join(',');
}

const measure_graph = async (text) => loudness_of(await ffmpeg(['-f', 'lavfi', '-i', `${text},${MEASURE}`, '-f', 'null', '-']));

async function make(effect) {
  const sound = SOUNDS[effect.id];
  if (sound === undefined) throw new Error(`no synthesis for ${effect.id}`);
  const seconds = effect.ms / 1000;
  const wantedCrest = effect.peak - effect.loudness;
  const raw = await measure_graph(graph(sound, seconds, 0, 0, 0));
  // Peak over loudness grows with the crest setting: find the setting that gives the catalogue's.
  let low = -24;
  let high = 30;
  let crest = 0;
  let shaped = raw;
  for (let step = 0; step < 14; step += 1) {
    shaped = await measure_graph(graph(sound, seconds, raw.peak, crest, 0));
    const off = shaped.peak - shaped.loudness - wantedCrest;
    if (Math.abs(off) <= 0.05) break;
    if (off > 0) high = crest;
    else low = crest;
    crest = (low + high) / 2;
  }
  // Then the gain; encoding moves the numbers a little, so both are corrected from the file.
  const file = join(output, `${effect.id}.m4a`);
  let gain = effect.loudness - shaped.loudness;
  let measured = null;
  for (let round = 0; round < 8; round += 1) {
    await ffmpeg([
      '-loglevel', 'error', '-y', '-f', 'lavfi', '-i', graph(sound, seconds, raw.peak, crest, gain),
      '-c:a', 'aac', '-b:a', '192k', '-aac_coder', 'fast', '-aac_tns', '0', '-ar', String(RATE), '-ac', '1',
      '-map_metadata', '-1', '-fflags', '+bitexact', '-flags:a', '+bitexact', '-movflags', '+faststart', file,
    ]);
    measured = loudness_of(await ffmpeg(['-i', file, '-af', MEASURE, '-f', 'null', '-']));
    const loudnessOff = effect.loudness - measured.loudness;
    const peakOff = effect.peak - measured.peak;
    if (Math.abs(loudnessOff) <= LOUDNESS_TOLERANCE && Math.abs(peakOff) <= PEAK_TOLERANCE) return { ...effect, ...measured };
    gain += loudnessOff;
    if (Math.abs(peakOff) > PEAK_TOLERANCE) crest = Math.min(30, Math.max(-24, crest + peakOff - loudnessOff));
  }
  throw new Error(`${effect.id}: could not level it (${JSON.stringify(measured)}, wanted ${effect.loudness} LUFS, ${effect.peak} dBFS)`);
}

await mkdir(output, { recursive: true });
const wanted = process.argv.slice(2);
const effects = (await catalogue()).filter((effect) => wanted.length === 0 || wanted.includes(effect.id));
if (effects.length === 0) throw new Error('no sound effect matched');
// A few at a time: each round runs FFmpeg twice.
const results = [];
for (let start = 0; start < effects.length; start += 8) {
  results.push(...(await Promise.allSettled(effects.slice(start, start + 8).map(make))));
}
let failed = 0;
for (const result of results) {
  if (result.status === 'rejected') {
    failed += 1;
    console.error(String(result.reason.message));
  } else {
    const { id, loudness, peak } = result.value;
    console.log(`${id.padEnd(16)} ${loudness.toFixed(1)} LUFS ${peak.toFixed(1)} dBFS`);
  }
}
process.exitCode = failed > 0 ? 1 : 0;
