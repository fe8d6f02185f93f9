import { describe, expect, it } from 'vitest';
import { formatUploadProgress, project_upload_progress, upload_bar_percent, type UploadProgress } from './upload_progress';

const ID = 'p-1';
const at = (stage: UploadProgress['stage'], sentBytes = 0, totalBytes = 0): UploadProgress => ({ projectId: ID, stage, sentBytes, totalBytes });

describe('upload progress of a project', () => {
  it.each<[string, unknown, UploadProgress | null]>([
    ['a byte event of the video', { projectId: ID, stage: 'video', sentBytes: 5, totalBytes: 10 }, at('video', 5, 10)],
    ['a stage-only event', { projectId: ID, stage: 'creating', sentBytes: 0, totalBytes: 0 }, at('creating')],
    ['counts that are missing or negative', { projectId: ID, stage: 'video', sentBytes: -3 }, at('video')],
    ['another project', { projectId: 'p-2', stage: 'video', sentBytes: 5, totalBytes: 10 }, null],
    ['a guide image', { projectId: ID, stage: 'sop', sentBytes: 1, totalBytes: 2 }, null],
    ['a stage named after an object member', { projectId: ID, stage: 'toString' }, null],
    ['no object', 'video', null],
  ])('reads %s', (_case, payload, expected) => {
    expect(project_upload_progress(ID, payload)).toEqual(expected);
  });

  it.each<[UploadProgress, string, number]>([
    [at('signing-in'), 'Checking your Vantorix account', 2],
    [at('video', 0, 0), 'Uploading the published video', 0],
    [at('video', 1, 3), 'Uploading the published video · 33%', 33],
    [at('video', 2, 3), 'Uploading the published video · 67%', 67],
    [at('video', 1, 200), 'Uploading the published video · 1%', 1],
    [at('video', 10, 10), 'Uploading the published video · 100%', 100],
    // The uploader reports the thumbnail's bytes under its own stage: no percentage there.
    [at('thumbnail', 5, 10), 'Uploading the thumbnail', 100],
    [at('audio', 5, 10), 'Uploading the audio for the transcript', 100],
    [at('transcript'), 'Adding the transcript made on this computer', 100],
    [at('creating'), 'Adding it to your Vantorix library', 100],
    [at('updating'), 'Updating the video on Vantorix', 100],
    [at('sharing'), 'Creating the share link', 100],
    [at('done'), 'Done', 100],
  ])('shows %j as "%s" with the bar at %i%', (progress, text, bar) => {
    expect(formatUploadProgress(progress)).toBe(text);
    expect(upload_bar_percent(progress)).toBe(bar);
  });
});
