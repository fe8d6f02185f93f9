import { describe, expect, it } from 'vitest';
import { normalize_edit_state } from '../../../edit_model/state/edit_state_normalize';
import { read_client_video, watches_only, with_client_branding } from './client_video_model';

const ANSWER = {
  video: { _id: 'v1', title: 'Spring film', url: 'https://store.test/v1.mp4', durationMs: 2000, editRevision: 7, editState: null },
  workspace: { _id: 'w1', name: 'Acme launch', brandName: 'Acme', brandColor: '#e11d48', archived: false },
  role: 'editor',
  jobs: [1, 2, 3, 4].map((revision) => ({ _id: `j${revision}`, revision, status: 'done', percent: 140 })),
};

describe('the client video page', () => {
  it('reads the video, playing its own address when there is no playback one, with the three latest jobs', () => {
    const video = read_client_video(ANSWER)!;
    expect([video.edit.screenUrl, video.playbackUrl, video.edit.label, video.edit.editRevision, video.preparedStatus]).toEqual(['https://store.test/v1.mp4', 'https://store.test/v1.mp4', 'Acme launch · Client editor', 7, null]);
    expect(video.jobs.map((job) => [job.id, job.percent])).toEqual([['j1', 100], ['j2', 100], ['j3', 100]]);
  });

  it.each([
    ['no video address on the web', { ...ANSWER, video: { ...ANSWER.video, url: 'file:///etc/passwd' } }],
    ['no workspace', { ...ANSWER, workspace: null }],
    ['no video', { ...ANSWER, video: undefined }],
  ])('reads nothing with %s', (_, answer) => expect(read_client_video(answer)).toBeNull());

  it.each([
    ['editor', false, false],
    ['viewer', false, true],
    ['owner', true, true],
  ])('a %s (archived %s) watches only: %s', (role, archived, expected) => {
    const video = read_client_video({ ...ANSWER, role, workspace: { ...ANSWER.workspace, archived } })!;
    expect(watches_only(video)).toBe(expected);
  });

  it('brands the first three seconds, or the whole of a shorter video, with one centred overlay', () => {
    const state = normalize_edit_state(null, 10_000, false);
    const branded = with_client_branding(state, { name: 'Acme', color: '#e11d48' }, 10_000, 'text-1');
    expect(branded.textOverlays).toEqual([{ id: 'text-1', startMs: 0, endMs: 3000, text: 'Acme', x: 0.5, y: 0.85, fontSize: 28, color: '#ffffff', background: '#e11d48' }]);
    expect(with_client_branding(branded, { name: 'Acme', color: '#e11d48' }, 1200, 'text-2').textOverlays.map((one) => one.endMs)).toEqual([3000, 1200]);
  });
});
