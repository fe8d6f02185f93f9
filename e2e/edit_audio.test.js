import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { promisify } from 'node:util';
import { openMainPage } from './support/main_page.js';

const EDIT_MODEL = '/assets/edit_model.js';
// AAC frames are 1024 samples (21 ms at 48 kHz); a decoder may keep a part of the last one.
const LENGTH_TOLERANCE_MS = 25;

describe('edit audio in Chromium: the embedded sound effects and the analysis of recordings', () => {
  let opened;
  let page;

  before(async () => {
    opened = await openMainPage();
    ({ page } = opened);
  });

  after(async () => {
    await opened?.close();
  });

  it('decodes every sound of the catalogue at its catalogue length', async () => {
    const decoded = await page.evaluate(async (model) => {
      const { SOUND_EFFECTS, sound_effect_address } = await import(model);
      const context = new OfflineAudioContext(1, 1, 48000);
      return Promise.all(
        SOUND_EFFECTS.map(async (effect) => {
          const response = await fetch(sound_effect_address(effect.id));
          const audio = await context.decodeAudioData(await response.arrayBuffer());
          return { id: effect.id, ms: effect.durationMs, type: response.headers.get('content-type'), decodedMs: audio.duration * 1000 };
        }),
      );
    }, EDIT_MODEL);
    assert.equal(decoded.length, 24);
    for (const sound of decoded) {
      assert.equal(sound.type, 'audio/mp4', sound.id);
      assert.ok(Math.abs(sound.decodedMs - sound.ms) <= LENGTH_TOLERANCE_MS, `${sound.id}: ${sound.decodedMs} ms, catalogue ${sound.ms} ms`);
    }
  });

  it('serves files levelled to the catalogue loudness and peak', async () => {
    const files = await page.evaluate(async (model) => {
      const { SOUND_EFFECTS, sound_effect_address } = await import(model);
      return Promise.all(
        SOUND_EFFECTS.map(async (effect) => {
          const bytes = new Uint8Array(await (await fetch(sound_effect_address(effect.id))).arrayBuffer());
          let text = '';
          for (const byte of bytes) text += String.fromCharCode(byte);
          return { ...effect, base64: btoa(text) };
        }),
      );
    }, EDIT_MODEL);
    const scratch = await mkdtemp(join(tmpdir(), 'vantorix-sfx-'));
    try {
      for (const effect of files) {
        const file = join(scratch, `${effect.id}.m4a`);
        await writeFile(file, Buffer.from(effect.base64, 'base64'));
        // Measured as the catalogue was: padded with silence to one 400 ms block.
        const { stderr } = await promisify(execFile)('ffmpeg', ['-hide_banner', '-nostats', '-i', file, '-af', 'apad=whole_dur=0.4,ebur128=peak=sample', '-f', 'null', '-']);
        const summary = stderr.slice(stderr.lastIndexOf('Summary:'));
        const loudness = Number(/I:\s+(-?[\d.]+) LUFS/.exec(summary)?.[1]);
        const peak = Number(/Peak:\s+(-?[\d.]+) dBFS/.exec(summary)?.[1]);
        assert.ok(Math.abs(loudness - effect.loudnessLufs) <= 0.3, `${effect.id}: ${loudness} LUFS, catalogue ${effect.loudnessLufs}`);
        assert.ok(Math.abs(peak - effect.peakDb) <= 0.5, `${effect.id}: ${peak} dBFS, catalogue ${effect.peakDb}`);
      }
    } finally {
      await rm(scratch, { recursive: true, force: true });
    }
  });

  it('reads the envelope and the silences of a WAV made here', async () => {
    // One second of a 440 Hz tone at half scale on both channels of 44.1 kHz audio, then half a second of silence.
    const rate = 44100;
    const frames = rate * 1.5;
    const wav = Buffer.alloc(44 + frames * 4);
    wav.write('RIFF', 0);
    wav.writeUInt32LE(36 + frames * 4, 4);
    wav.write('WAVEfmt ', 8);
    wav.writeUInt32LE(16, 16);
    wav.writeUInt16LE(1, 20);
    wav.writeUInt16LE(2, 22);
    wav.writeUInt32LE(rate, 24);
    wav.writeUInt32LE(rate * 4, 28);
    wav.writeUInt16LE(4, 32);
    wav.writeUInt16LE(16, 34);
    wav.write('data', 36);
    wav.writeUInt32LE(frames * 4, 40);
    for (let i = 0; i < frames; i += 1) {
      const sample = i < rate ? Math.round(0.5 * 32767 * Math.sin((2 * Math.PI * 440 * i) / rate)) : 0;
      wav.writeInt16LE(sample, 44 + i * 4);
      wav.writeInt16LE(sample, 46 + i * 4);
    }
    const read = await page.evaluate(
      async ({ model, wav }) => {
        const edit = await import(model);
        const bytes = Uint8Array.from(atob(wav), (c) => c.charCodeAt(0));
        const address = URL.createObjectURL(new Blob([bytes], { type: 'audio/wav' }));
        const envelope = await edit.load_audio_envelope(address);
        const silences = await edit.detect_silence(address, { minSilenceMs: 300 });
        const failure = await edit.load_audio_envelope('/no-such-audio.wav').then(() => 'loaded', (error) => error.message);
        return { frameMs: envelope.frameMs, durationMs: envelope.durationMs, frames: envelope.values.length, tone: envelope.values[50], quiet: envelope.values[120], silences, failure };
      },
      { model: EDIT_MODEL, wav: wav.toString('base64') },
    );
    assert.equal(read.frameMs, 10);
    assert.ok(Math.abs(read.durationMs - 1500) < 1, `duration ${read.durationMs}`);
    assert.equal(read.frames, 150);
    assert.ok(Math.abs(read.tone - 0.5 / Math.SQRT2) < 0.01, `tone level ${read.tone}`);
    assert.ok(read.quiet < 0.001, `silence level ${read.quiet}`);
    assert.equal(read.silences.length, 1);
    assert.ok(Math.abs(read.silences[0].startMs - 1000) <= 50 && Math.abs(read.silences[0].endMs - 1500) < 1, JSON.stringify(read.silences));
    assert.equal(read.failure, 'The recording audio could not be loaded for analysis');
  });
});
