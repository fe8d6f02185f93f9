import { ChevronLeft, ExternalLink, Paintbrush, Scissors } from 'lucide-react';
import { type ReactNode, useCallback, useEffect, useRef, useState } from 'react';
import { useBackendClient, useBackendQuery } from '../../../common/cloud/backend_scope';
import { useCloud } from '../../../common/cloud/cloud_context';
import { CloudPage } from '../../../common/cloud/cloud_page';
import { useActionRunner } from '../../../common/cloud/use_action_runner';
import { fields } from '../../../common/record_values';
import { Button } from '../../../common/ui/button';
import { useNavigate } from '../../../desktop/router/router_context';
import type { ApplyEdit, CloudVideoEditorProps } from '../../../edit_model/state/cloud_video_edit';
import { ClientsGates } from '../clients_page';
import { type ClientVideo, job_text, read_client_video, watches_only, with_client_branding } from './client_video_model';

const UNREADABLE_SAVE = 'Vantorix did not say which edit it saved. Reload the video before saving again.';

export interface ClientVideoPageProps {
  readonly videoId: string;
  /** Draws the video editor on the cloud video; the window's roof gives it. */
  readonly editor: (props: CloudVideoEditorProps) => ReactNode;
}

function Frame({ videoId, children }: { readonly videoId: string; readonly children: ReactNode }) {
  return (
    <CloudPage screen="clientVideo" title="Clients & reviews" description="Client workspaces, review requests, recording requests and deliveries." webPath={`/agency/videos/${encodeURIComponent(videoId)}`}>
      {children}
    </CloudPage>
  );
}

/** One client video: a watch page for viewers and archived workspaces, else the client editor with the branding panel. */
export function ClientVideoPage({ videoId, editor }: ClientVideoPageProps) {
  return (
    <div className="flex h-full flex-col" data-screen="agencyVideo">
      <ClientsGates>
        <ClientVideoContent videoId={videoId} editor={editor} />
      </ClientsGates>
    </div>
  );
}

function ClientVideoContent({ videoId, editor }: ClientVideoPageProps) {
  // Every visit reads afresh: the backend keys its answer by the moment the page opened.
  const [cacheKey] = useState(() => Date.now());
  const answer = useBackendQuery('agency:editor', { videoId, cacheKey });
  const live = answer === undefined ? undefined : read_client_video(answer);
  // The editor opens on the first answer; later answers (its own saves among them) only refresh the panel.
  const [opened, setOpened] = useState<ClientVideo | null>(null);
  useEffect(() => {
    if (opened === null && live !== undefined && live !== null) setOpened(live);
  }, [opened, live]);
  if (live === undefined) return (
      <Frame videoId={videoId}>
        <p className="py-16 text-center text-sm text-fg-subtle">Loading client video…</p>
      </Frame>
    );
  if (live === null) return (
      <Frame videoId={videoId}>
        <p className="py-16 text-center text-sm text-fg-subtle">This client video could not be read. Try again later.</p>
      </Frame>
    );
  if (watches_only(live)) return <WatchPage video={live} />;
  if (opened === null) return null;
  return <ClientEditor opened={opened} live={live} editor={editor} />;
}

function BackToWorkspace({ video }: { readonly video: ClientVideo }) {
  const navigate = useNavigate();
  return (
    <Button variant="ghost" size="sm" className="-ml-2 self-start" onClick={() => navigate(video.workspace.id === '' ? { name: 'clients' } : { name: 'clientWorkspace', id: video.workspace.id })}>
      <ChevronLeft />
      {video.workspace.name}
    </Button>
  );
}

function WatchPage({ video }: { readonly video: ClientVideo }) {
  return (
    <Frame videoId={video.edit.videoId}>
      <div className="flex flex-col gap-4" data-client-watch>
        <BackToWorkspace video={video} />
        <h2 className="text-xl font-semibold text-fg">{video.edit.title}</h2>
        {video.playbackUrl !== null && <video src={video.playbackUrl} poster={video.edit.posterUrl ?? undefined} controls className="aspect-video w-full rounded-xl bg-stage" />}
        <p className="text-sm text-fg-subtle">{video.workspace.archived ? 'Restore this workspace to edit its videos.' : "You have view access to this client's videos."}</p>
      </div>
    </Frame>
  );
}

function ClientEditor({ opened, live, editor }: { readonly opened: ClientVideo; readonly live: ClientVideo } & Pick<ClientVideoPageProps, 'editor'>) {
  const client = useBackendClient();
  const navigate = useNavigate();
  const runner = useActionRunner();
  const revision = useRef(opened.edit.editRevision);
  const { videoId } = opened.edit;
  const save = useCallback<CloudVideoEditorProps['save']>(
    async (editState, zoomEffects) => {
      const reply = fields(await client.mutation('videos:saveAgencyEditor', { videoId, expectedRevision: revision.current, editState, zoomEffects }));
      const next = reply?.editRevision;
      if (typeof next !== 'number' || !Number.isFinite(next)) throw new Error(UNREADABLE_SAVE);
      revision.current = Math.max(0, Math.round(next));
      return revision.current;
    },
    [client, videoId],
  );
  const back = () => navigate(opened.workspace.id === '' ? { name: 'clients' } : { name: 'clientWorkspace', id: opened.workspace.id });
  const prepare = (
    <Button
      size="sm"
      disabled={runner.busy}
      onClick={() => void runner.run(() => client.mutation('agency:prepareCut', { videoId, expectedRevision: revision.current }), 'Finished cut queued. Save any unsaved edits before preparing another cut.')}
    >
      <Scissors />
      Prepare saved cut
    </Button>
  );
  return editor({
    edit: opened.edit,
    save,
    onBack: back,
    backLabel: opened.workspace.name,
    headerActions: prepare,
    sidePanel: (apply) => <BrandingPanel video={live} apply={apply} />,
  });
}

function BrandingPanel({ video, apply }: { readonly video: ClientVideo; readonly apply: ApplyEdit }) {
  const { openWeb } = useCloud();
  const brand = video.workspace.brandName || video.workspace.name;
  return (
    <section className="flex flex-col gap-4" aria-label="Client branding" data-client-branding>
      <div className="flex flex-col gap-1">
        <h2 className="text-sm font-semibold text-fg">Client branding</h2>
        <p className="flex items-center gap-2 text-xs text-fg-subtle">
          <span className="size-3 rounded-full" style={{ backgroundColor: video.workspace.brandColor }} aria-hidden />
          {brand}
        </p>
      </div>
      <Button
        variant="primary"
        size="sm"
        onClick={() => apply((state) => with_client_branding(state, { name: brand, color: video.workspace.brandColor }, video.edit.durationMs, `text-${crypto.randomUUID().slice(0, 8)}`))}
      >
        <Paintbrush />
        Apply client branding
      </Button>
      <div className="flex flex-col gap-1 border-t border-line pt-3 text-xs">
        <p className="font-medium text-fg" data-current-edit>
          Current edit: {video.edit.editRevision} · {video.preparedStatus ?? 'Not prepared'}
        </p>
        {video.jobs.map((job) => (
          <div key={job.id} className="flex flex-col">
            <span className="text-fg-muted">{job_text(job)}</span>
            {job.error !== '' && <span className="text-danger">{job.error}</span>}
          </div>
        ))}
      </div>
      {video.role === 'owner' && (
        <Button variant="ghost" size="sm" className="self-start" onClick={() => openWeb(`/videos/${encodeURIComponent(video.edit.videoId)}`)}>
          <ExternalLink />
          Open the owner page
        </Button>
      )}
    </section>
  );
}
