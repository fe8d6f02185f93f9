// @vitest-environment jsdom
import '../../common/testing/dom_setup';
import { fireEvent, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { project_fixture } from '../../common/project/testing/project_fixture';
import { FakeCore } from '../../desktop/testing/fake_core';
import { render_in_main_window } from '../../desktop/testing/frame_harness';
import type { CaptionTrack } from '../shell/editor_load';
import { CaptionsSection } from './captions_section';

const TRACK: CaptionTrack = { language: 'en', revision: 4, cues: [{ startMs: 0, endMs: 1500, text: 'Hello there' }], style: { preset: 'karaoke' } };

function draw(versionId: string | null) {
  const core = new FakeCore({ get_caption_track: () => ({ ...TRACK, style: { preset: 'pop' } }), save_caption_track: () => null, update_version: () => ({}), get_transcript: () => null });
  const shown: CaptionTrack[] = [];
  const drafts: (CaptionTrack | null)[] = [];
  render_in_main_window(
    <CaptionsSection project={project_fixture({ id: 'p1' })} versionId={versionId} title="Demo" durationMs={10_000} captions={TRACK} onCaptions={(track) => shown.push(track)} onDraft={(track) => drafts.push(track)} />,
    { core },
  );
  return { core, shown, drafts };
}

const call = (core: FakeCore, name: string) => core.calls.find((one) => one.command === name)?.args;

describe('the caption track in the enhance tool', { timeout: 30_000 }, () => {
  it.each([
    ['the main edit', null, { preset: 'karaoke' }, undefined],
    ['a version, which keeps its style on its record', 'v1', { preset: 'pop' }, { id: 'p1', versionId: 'v1', patch: { captionStyle: { preset: 'karaoke' } } }],
  ])('saves an edited cue on %s', async (_, versionId, trackStyle, versionPatch) => {
    const { core, shown } = draw(versionId);
    const cue = screen.getByRole('textbox', { name: 'Caption 1' });
    await userEvent.clear(cue);
    await userEvent.type(cue, 'Hello world');
    await userEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(await screen.findByText('Caption track saved')).toBeTruthy();
    expect(call(core, 'save_caption_track')).toMatchObject({ id: 'p1', track: { revision: 5, language: 'en', style: trackStyle, cues: [{ text: 'Hello world', startMs: 0, endMs: 1500 }] } });
    expect(call(core, 'update_version')).toEqual(versionPatch);
    expect(shown[0]?.style).toEqual({ preset: 'karaoke' });
  });

  it('previews a word-by-word look until it is saved in the chosen position, burned in', async () => {
    const { core, drafts } = draw(null);
    await userEvent.click(screen.getByRole('radio', { name: 'Top' }));
    await userEvent.click(screen.getByRole('switch', { name: 'Animated word-by-word' }));
    expect(screen.queryByRole('radiogroup', { name: 'Animation' })).toBeNull();
    await userEvent.click(screen.getByRole('radio', { name: 'Bounce' }));
    expect(screen.getByText('The word being said jumps up')).toBeTruthy();
    await userEvent.click(screen.getByRole('switch', { name: 'Shadow' }));
    expect(drafts.at(-1)).toMatchObject({ revision: 4, style: { preset: 'bounce', animated: true }, cues: [{ text: 'Hello there' }] });
    await userEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(await screen.findByText('Caption track saved')).toBeTruthy();
    const saved = call(core, 'save_caption_track') as { track: { style: Record<string, unknown>; cues: unknown[] } };
    expect(saved.track.style).toMatchObject({ preset: 'bounce', position: 'top', animated: true, burnIn: true, lines: 2, wordsPerLine: 3 });
    expect(saved.track.style.shadow).toBeUndefined();
    expect(saved.track.cues).toHaveLength(1);
    await waitFor(() => expect(drafts.at(-1)).toBeNull());
  });

  it('imports the cues of a caption file, and says when it has none', async () => {
    draw(null);
    const chooser = document.querySelector<HTMLInputElement>('[data-caption-file]')!;
    fireEvent.change(chooser, { target: { files: [new File(['1\n00:00:01,000 --> 00:00:02,500\nFirst\n\n2\n00:00:03,000 --> 00:00:04,000\nSecond\n'], 'a.srt')] } });
    expect(await screen.findByText('2 caption cues imported')).toBeTruthy();
    expect((screen.getByRole('textbox', { name: 'Caption 2' }) as HTMLInputElement).value).toBe('Second');
    fireEvent.change(chooser, { target: { files: [new File(['no cues here'], 'b.vtt')] } });
    expect(await screen.findByText('No valid caption cues were found')).toBeTruthy();
    await waitFor(() => expect(screen.getByRole('button', { name: 'Save' })).toBeTruthy());
  });
});
