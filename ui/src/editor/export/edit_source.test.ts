import { describe, expect, it } from 'vitest';
import { project_fixture } from '../../common/project/testing/project_fixture';
import { default_edit_state } from '../../edit_model/state/initial_edit';
import type { OverlayObject } from '../../edit_model/state/edit_state_types';
import { edit_render_input, type EditSource } from './edit_source';

const picture = (id: string, mediaId: string): OverlayObject => ({ id, kind: 'image', mediaId, startMs: 0, endMs: 2000, x: 0.5, y: 0.5, width: 0.3, height: 0.3, rotation: 0, opacity: 1, zIndex: 0, fill: 'transparent', stroke: 'transparent', strokeWidth: 0 });
const editState = { ...default_edit_state('screen', null, 5000), objects: [picture('image-1', 'pic_1')] };
const source: EditSource = { project: project_fixture(), editState, zoomEffects: [], durationMs: 5000, hasCameraLayer: false, cursorSamples: [], captions: null };
const files = new Map([['pic_1', { original: 'https://files/pic_1.png' }]]);

describe('what an export renders', () => {
  it.each([
    ['without the library', editState, undefined, undefined],
    ['before the library answered', editState, new Map(), undefined],
    ['with the media files', editState, files, files],
    ['with media the library did not answer (another version)', { ...editState, objects: [...editState.objects, picture('image-2', 'pic_2')] }, files, undefined],
  ])('hands the media overlays their files %s', (_case, state, mediaFiles, expected) => {
    expect(edit_render_input({ ...source, editState: state, mediaFiles }, (path) => `asset://${path}`).graphicUrls).toBe(expected);
  });
});
