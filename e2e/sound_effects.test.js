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

describe('the sound effects embedded with the interface', () => {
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
});
