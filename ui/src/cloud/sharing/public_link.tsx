import { Copy, ExternalLink } from 'lucide-react';
import { type ReactNode, useState } from 'react';
import type { BackendClient } from '../../common/cloud/backend_client';
import { useCloud } from '../../common/cloud/cloud_context';
import type { SharingKind } from '../../common/cloud/item_sharing';
import { useOptionalQuery } from '../../common/cloud/use_optional_query';
import { video_page_path } from '../../common/cloud/web_address';
import { backend_error_text, error_text } from '../../common/error_text';
import { Button } from '../../common/ui/button';
import { cn } from '../../common/ui/cn';
import { inputClasses } from '../../common/ui/field';
import { Spinner } from '../../common/ui/spinner';
import { Switch } from '../../common/ui/switch';
import { toast } from '../../common/ui/toast';
import { useNavigate } from '../../desktop/router/router_context';
import { useWindowServices } from '../../desktop/window_context';
import { guide_link_status, public_address } from './sharing_model';

const NO_ACCOUNT = 'No account needed. Turning it off stops the link working.';
const SWITCH_FAILED = 'Could not update sharing';

type Fields = Readonly<Record<string, unknown>>;

function fields(value: unknown): Fields | null {
  return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Fields) : null;
}

/** The entry of a list answer whose `_id` is `id`; null when there is none. */
function entry_with_id(answer: unknown, id: string): Fields | null {
  if (!Array.isArray(answer)) return null;
  return answer.map(fields).find((entry) => entry !== null && entry._id === id) ?? null;
}

function token(value: unknown): string | null {
  return typeof value === 'string' && value !== '' ? value : null;
}

/** The public origin: the web application's address, else this window's own origin. */
function usePublicOrigin(): string {
  const { settings } = useCloud();
  const webUrl = settings?.webUrl ?? '';
  return webUrl !== '' ? webUrl : window.location.origin;
}

/** The read-only address with "Copy link" and "Open the public page". */
function AddressRow({ address }: { readonly address: string }) {
  const { desktop_api, bridge } = useWindowServices();
  const copy = () =>
    desktop_api.copyText(address).then(
      () => toast.success('Link copied'),
      () => toast.error("Couldn't copy the link. Select it and copy it yourself."),
    );
  return (
    <div className="flex items-center gap-1.5">
      <input
        readOnly
        aria-label="Public link"
        value={address}
        onFocus={(event) => event.currentTarget.select()}
        className={cn(inputClasses, 'h-8 bg-surface-sunken/40 text-xs text-fg-muted')}
        data-public-address
      />
      <Button variant="outline" size="icon-sm" aria-label="Copy link" title="Copy link" onClick={() => void copy()}>
        <Copy />
      </Button>
      <Button
        variant="outline"
        size="icon-sm"
        aria-label="Open the public page"
        title="Open the public page"
        onClick={() => void bridge.shell.openUrl(address).catch((error: unknown) => toast.error(error_text(error, 'Could not open the browser')))}
      >
        <ExternalLink />
      </Button>
    </div>
  );
}

function LoadFailed({ text }: { readonly text: string }) {
  return (
    <p role="alert" className="text-sm text-danger">
      {text}
    </p>
  );
}

function Loading() {
  return (
    <div className="flex justify-center py-3 text-fg-subtle">
      <Spinner label="Loading the public link" />
    </div>
  );
}

/**
 * Turns a link on or off, telling the outcome; a failure leaves the stored state shown. The switch
 * waits while a change runs, so a second press sends nothing.
 */
function useLinkChange() {
  const [changing, setChanging] = useState(false);
  const change = async (run: () => Promise<unknown>, on: boolean) => {
    setChanging(true);
    try {
      await run();
      toast.success(on ? 'Sharing on' : 'Sharing off');
    } catch (error) {
      toast.error(backend_error_text(error, SWITCH_FAILED));
    } finally {
      setChanging(false);
    }
  };
  return { changing, change };
}

interface LinkProps {
  readonly id: string;
  readonly client: BackendClient;
  /** Whether this viewer may turn the link on or off. */
  readonly usable: boolean;
}

function VideoLink({ id, client, usable }: LinkProps) {
  const { openWeb } = useCloud();
  const origin = usePublicOrigin();
  const query = useOptionalQuery(client, 'videos:get', { videoId: id, editStateVersion: 3 });
  const { changing, change } = useLinkChange();
  if (query.status === 'pending') return <Loading />;
  const video = query.status === 'answered' ? fields(query.answer) : null;
  if (video === null) return <LoadFailed text={query.status === 'failed' ? backend_error_text(query.error, "Couldn't load this video's link.") : "Couldn't load this video's link."} />;
  const isPublic = video.visibility === 'public';
  const address = isPublic ? public_address(origin, 'video', token(video.shareToken)) : null;
  return (
    <div className="flex flex-col gap-3">
      <Switch
        label="Anyone with the link can watch"
        description={video.hasPassword === true ? "They'll need the video's password too." : NO_ACCOUNT}
        checked={isPublic}
        disabled={!usable || changing}
        onChange={(on) => void change(() => client.action('videoShares:setVisibility', { videoId: id, visibility: on ? 'public' : 'private' }), on)}
      />
      {address !== null && <AddressRow address={address} />}
      <div>
        <Button size="xs" variant="ghost" className="-ml-2.5 text-primary" onClick={() => openWeb(video_page_path(id))}>
          Passwords, version links and more
        </Button>
      </div>
    </div>
  );
}

function ScreenshotLink({ id, client, usable }: LinkProps) {
  const navigate = useNavigate();
  const origin = usePublicOrigin();
  const query = useOptionalQuery(client, 'screenshots:list');
  const { changing, change } = useLinkChange();
  if (query.status === 'pending') return <Loading />;
  if (query.status === 'failed') return <LoadFailed text={backend_error_text(query.error, "Couldn't load this screenshot's link.")} />;
  const shot = entry_with_id(query.answer, id);
  if (shot === null) {
    return (
      <div>
        <Button size="xs" variant="ghost" className="-ml-2.5 text-primary" onClick={() => navigate({ name: 'screenshots' })}>
          Open Screenshots to change its link
        </Button>
      </div>
    );
  }
  const shared = shot.shared === true;
  const address = shared ? public_address(origin, 'screenshot', token(shot.shareToken)) : null;
  return (
    <div className="flex flex-col gap-3">
      <Switch
        label="Anyone with the link can view"
        description={NO_ACCOUNT}
        checked={shared}
        disabled={!usable || shot.canEdit === false || changing}
        onChange={(on) => void change(() => client.mutation('screenshots:setShared', { screenshotId: id, shared: on }), on)}
      />
      {address !== null && <AddressRow address={address} />}
    </div>
  );
}

function GuideLink({ id, client }: Omit<LinkProps, 'usable'>) {
  const navigate = useNavigate();
  const origin = usePublicOrigin();
  const query = useOptionalQuery(client, 'sops:list');
  if (query.status === 'pending') return <Loading />;
  if (query.status === 'failed') return <LoadFailed text={backend_error_text(query.error, "Couldn't load this guide's link.")} />;
  const guide = entry_with_id(query.answer, id);
  const address = public_address(origin, 'sop', token(guide?.shareToken));
  return (
    <div className="flex flex-col gap-3">
      <p className="text-sm text-fg" data-guide-link-status>
        {guide_link_status(guide?.access)}
      </p>
      {address !== null && <AddressRow address={address} />}
      <div>
        <Button size="sm" variant="outline" onClick={() => navigate({ name: 'guide', id })}>
          Open share settings
        </Button>
      </div>
    </div>
  );
}

function ArticleLink({ id }: { readonly id: string }) {
  const { openWeb } = useCloud();
  return (
    <div className="flex flex-col gap-2">
      <p className="text-sm text-fg-muted">Articles don't have a public link. To show one outside your organization, publish it in the knowledge base.</p>
      <div>
        <Button size="xs" variant="ghost" className="-ml-2.5 text-primary" onClick={() => openWeb(`/docs/${encodeURIComponent(id)}`)}>
          Open the article
        </Button>
      </div>
    </div>
  );
}

/** The "Public link" section of the sharing dialog, by kind. */
export function PublicLink({ kind, id, client, usable }: LinkProps & { readonly kind: SharingKind }) {
  let body: ReactNode;
  switch (kind) {
    case 'video':
      body = <VideoLink id={id} client={client} usable={usable} />;
      break;
    case 'screenshot':
      body = <ScreenshotLink id={id} client={client} usable={usable} />;
      break;
    case 'sop':
      body = <GuideLink id={id} client={client} />;
      break;
    case 'doc':
      body = <ArticleLink id={id} />;
      break;
  }
  return (
    <section className="flex flex-col gap-3" aria-label="Public link" data-public-link={kind}>
      <h3 className="text-sm font-semibold text-fg">Public link</h3>
      {body}
    </section>
  );
}
