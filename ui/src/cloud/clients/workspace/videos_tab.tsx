import { Eye, PenLine, Plus } from 'lucide-react';
import { useState } from 'react';
import { useBackendClient, useBackendQuery } from '../../../common/cloud/backend_scope';
import { fields, list } from '../../../common/record_values';
import { Button } from '../../../common/ui/button';
import { ConfirmDialog, type Confirmation } from '../../../common/ui/confirm_dialog';
import { Select } from '../../../common/ui/select';
import { useNavigate } from '../../../desktop/router/router_context';
import { TabEmpty, TabSection } from './tab_section';
import type { WorkspaceTabProps } from './workspace_tab_props';

/** The caller's own videos that are not in this workspace yet. */
function own_videos_outside(answer: unknown, inWorkspace: ReadonlySet<string>) {
  return list(answer).flatMap((entry) => {
    const video = fields(entry);
    return video !== null && typeof video._id === 'string' && !inWorkspace.has(video._id) ? [{ value: video._id, label: typeof video.title === 'string' && video.title !== '' ? video.title : 'Untitled video' }] : [];
  });
}

function AddVideo({ workspaceId, detail, runner }: WorkspaceTabProps) {
  const client = useBackendClient();
  const [chosen, setChosen] = useState('');
  const options = own_videos_outside(useBackendQuery('videos:list'), new Set(detail.videos.map((video) => video.id)));
  if (options.length === 0) return null;
  const add = async () => {
    const done = await runner.run(() => client.mutation('agency:assignVideo', { workspaceId, videoId: chosen }).then(() => true), 'Video added to client workspace');
    if (done === true) setChosen('');
  };
  return (
    <div className="flex items-center gap-2">
      <Select aria-label="Video to add" className="w-64" value={chosen} placeholder="Choose one of your videos" options={options} onValueChange={setChosen} />
      <Button variant="primary" disabled={runner.busy || chosen === ''} onClick={() => void add()}>
        <Plus />
        Add video
      </Button>
    </div>
  );
}

/** The client's private video library: open each in the client editor or watch it; the owner adds and removes videos. */
export function VideosTab(props: WorkspaceTabProps) {
  const { detail, rights, runner } = props;
  const client = useBackendClient();
  const navigate = useNavigate();
  const [confirm, setConfirm] = useState<Confirmation | null>(null);
  return (
    <TabSection title="Client video library" action={rights.owner && !detail.workspace.archived ? <AddVideo {...props} /> : undefined}>
      {detail.videos.length === 0 ? (
        <TabEmpty>No videos yet. Add one from your library or accept footage from a recording request.</TabEmpty>
      ) : (
        <ul className="divide-y divide-line rounded-xl border border-line bg-surface shadow-xs">
          {detail.videos.map((video) => (
            <li key={video.id} className="flex items-center gap-3 px-4 py-3" data-workspace-video={video.id}>
              <div className="min-w-0 flex-1">
                <button type="button" className="truncate text-sm font-medium text-fg hover:underline" onClick={() => navigate({ name: 'agencyVideo', id: video.id })}>
                  {video.title}
                </button>
                <p className="text-xs text-fg-subtle">
                  {Math.round(video.durationMs / 1000)} seconds · Edit {video.editRevision}
                </p>
              </div>
              <Button size="sm" onClick={() => navigate({ name: 'agencyVideo', id: video.id })}>
                {rights.edit ? <PenLine /> : <Eye />}
                {rights.edit ? 'Open editor' : 'Watch video'}
              </Button>
              {rights.owner && !detail.workspace.archived && (
                <Button
                  size="sm"
                  variant="ghost"
                  disabled={runner.busy}
                  onClick={() =>
                    setConfirm({
                      confirm: 'Unassign',
                      text: 'Remove this video from the client workspace? Its review links will close. The video stays in your library.',
                      run: () => void runner.run(() => client.mutation('agency:unassignVideo', { videoId: video.id }), 'Video returned to private library'),
                    })
                  }
                >
                  Unassign
                </Button>
              )}
            </li>
          ))}
        </ul>
      )}
      {confirm !== null && <ConfirmDialog confirmation={confirm} onClose={() => setConfirm(null)} />}
    </TabSection>
  );
}
