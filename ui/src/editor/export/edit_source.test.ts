import { describe, expect, it } from 'vitest';
import { project_fixture } from '../../common/project/testing/project_fixture';
import { default_edit_state } from '../../edit_model/state/initial_edit';
import { edit_render_input, type EditSource } from './edit_source';

const source: EditSource = { project: project_fixture(), editState: default_edit_state('screen', null, 5000), zoomEffects: [], durationMs: 5000, hasCameraLayer: false, cursorSamples: [], captions: null };
const files = new Map([['pic_1', { original: 'https://files/pic_1.png' }]]);

describe('what an export renders', () => {
  it.each([
    ['without the library', undefined, undefined],
    ['before the library answered', new Map(), undefined],
    ['with the media files', files, files],
  ])('hands the media overlays their files %s', (_case, mediaFiles, expected) => {
    expect(edit_render_input({ ...source, mediaFiles }, (path) => `asset://${path}`).graphicUrls).toBe(expected);
  });
});
