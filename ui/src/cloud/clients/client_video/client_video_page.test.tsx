// @vitest-environment jsdom
import '../../../common/testing/dom_setup';
import { screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { signed_in_cloud } from '../../../common/cloud/testing/signed_in';
import { FakeBackend } from '../../../desktop/testing/fake_backend';
import { render_in_main_window } from '../../../desktop/testing/frame_harness';
import type { CloudVideoEditorProps } from '../../../edit_model/state/cloud_video_edit';
import { normalize_edit_state } from '../../../edit_model/state/edit_state_normalize';
import { ClientVideoPage } from './client_video_page';

const ANSWER = {
  video: { _id: 'v1', title: 'Spring film', url: 'https://store.test/v1.mp4', thumbnailUrl: 'https://store.test/v1.jpg', durationMs: 10_000, editRevision: 7 },
  workspace: { _id: 'w1', name: 'Acme launch', brandName: 'Acme', brandColor: '#e11d48', archived: false },
  role: 'owner',
  jobs: [{ _id: 'j1', revision: 6, status: 'failed', percent: 40, error: 'The render stopped.' }],
};

/** An editor that saves twice when asked and shows what it was given. */
function FakeEditor({ edit, save, sidePanel, headerActions }: CloudVideoEditorProps) {
  const state = normalize_edit_state(null, edit.durationMs, false);
  return (
    <div data-testid="editor">
      <p>{edit.label}</p>
      <button type="button" onClick={() => void save(state, []).then(() => save(state, []))}>
        Save twice
      </button>
      {headerActions}
      {sidePanel?.((update) => void (document.querySelector('[data-testid="editor"]')!.setAttribute('data-overlays', JSON.stringify(update(state).textOverlays))))}
    </div>
  );
}

function draw(backend: FakeBackend) {
  return render_in_main_window(<ClientVideoPage videoId="v1" editor={(props) => <FakeEditor {...props} />} />, { cloud: signed_in_cloud(backend) });
}

describe('the client video page', { timeout: 30_000 }, () => {
  it('opens the editor on the cloud video; each save claims the revision the last one answered', async () => {
    let next = 7;
    const backend = new FakeBackend(async (name) => (name === 'videos:saveAgencyEditor' ? { editRevision: (next += 1) } : null)).answer('agency:editor', ANSWER);
    draw(backend);
    expect(await screen.findByText('Acme launch · Client editor')).toBeTruthy();
    expect(backend.queries).toEqual([]);
    await userEvent.click(screen.getByRole('button', { name: 'Save twice' }));
    await waitFor(() => expect(backend.mutations.filter((call) => call.name === 'videos:saveAgencyEditor').map((call) => call.args.expectedRevision)).toEqual([7, 8]));
    await userEvent.click(screen.getByRole('button', { name: 'Prepare saved cut' }));
    await waitFor(() => expect(backend.mutations.find((call) => call.name === 'agency:prepareCut')?.args).toEqual({ videoId: 'v1', expectedRevision: 9 }));
    expect(screen.getByText('Current edit: 7 · Not prepared')).toBeTruthy();
    expect(screen.getByText('Edit 6: failed · 40%')).toBeTruthy();
    await userEvent.click(screen.getByRole('button', { name: 'Apply client branding' }));
    expect(JSON.parse(screen.getByTestId('editor').getAttribute('data-overlays')!)).toMatchObject([{ text: 'Acme', startMs: 0, endMs: 3000, background: '#e11d48' }]);
  });

  it.each([
    ['a viewer', { ...ANSWER, role: 'viewer' }, "You have view access to this client's videos."],
    ['an archived workspace', { ...ANSWER, workspace: { ...ANSWER.workspace, archived: true } }, 'Restore this workspace to edit its videos.'],
  ])('gives %s a watch page', async (_, answer, note) => {
    draw(new FakeBackend().answer('agency:editor', answer));
    expect(await screen.findByText(note)).toBeTruthy();
    expect(screen.queryByTestId('editor')).toBeNull();
    expect(document.querySelector('video')?.getAttribute('poster')).toBe('https://store.test/v1.jpg');
  });
});
