import { ImageIcon, SearchX, Upload, X } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { useBackendClient, useBackendQuery } from '../../common/cloud/backend_scope';
import { CloudGates } from '../../common/cloud/cloud_gates';
import { useCloud } from '../../common/cloud/cloud_context';
import { open_reply_address } from '../../common/cloud/host_adapter';
import { backend_error_text } from '../../common/error_text';
import { MEDIA_KINDS, type MediaKind } from '../../common/media/media_kinds';
import { NameDialog } from '../../common/name_dialog';
import { Button } from '../../common/ui/button';
import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogHeader, DialogTitle } from '../../common/ui/dialog';
import { EmptyState } from '../../common/ui/empty_state';
import { Segmented } from '../../common/ui/segmented';
import { Spinner } from '../../common/ui/spinner';
import { toast } from '../../common/ui/toast';
import { app_config } from '../../desktop/app_config';
import { KindFilter } from './kind_filter';
import { MediaCard } from './media_card';
import { read_media_items, type MediaItem } from './media_item';
import { media_menu, type MediaMenuEntry, replaced_text, replacement_kinds, shelf_list_args, still_in_use_text } from './media_menu_model';
import { MediaPicker } from './media_picker';
import { UploadPanel } from './upload_panel';
import { WindowedGrid } from './windowed_grid';

export interface MediaTabProps {
  /** The library's search text. */
  readonly search: string;
  /** Told the number of items shown, for the library's header. */
  readonly onCount: (count: number | null) => void;
}

type Pending = { readonly kind: 'rename' | 'delete' | 'replace'; readonly item: MediaItem } | null;

function DeleteDialog({ item, busy, onDelete, onReplace, onClose }: { readonly item: MediaItem; readonly busy: boolean; readonly onDelete: () => void; readonly onReplace: () => void; readonly onClose: () => void }) {
  const inUse = item.usedIn > 0;
  return (
    <Dialog open onOpenChange={(open) => !open && !busy && onClose()}>
      <DialogContent className="max-w-md">
        <DialogHeader>
          <DialogTitle>{inUse ? "It's still in use" : `Delete "${item.name}"?`}</DialogTitle>
          <DialogDescription>{inUse ? still_in_use_text(item.usedIn) : "It's deleted permanently from this library's media. This can't be undone."}</DialogDescription>
        </DialogHeader>
        <DialogFooter>
          <Button onClick={onClose} disabled={busy}>
            Cancel
          </Button>
          {inUse ? (
            <Button variant="primary" onClick={onReplace}>
              Replace everywhere…
            </Button>
          ) : (
            <Button variant="danger" onClick={onDelete} disabled={busy}>
              Delete
            </Button>
          )}
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}

function Shelf({ search, onCount }: MediaTabProps) {
  const client = useBackendClient();
  const { host } = useCloud();
  const [kind, setKind] = useState<MediaKind | 'any'>('any');
  const [inUse, setInUse] = useState(false);
  const [uploading, setUploading] = useState(false);
  const [pending, setPending] = useState<Pending>(null);
  const [busy, setBusy] = useState(false);
  const answer = useBackendQuery('media:list', shelf_list_args(kind, inUse, search));
  const items = answer === undefined ? null : read_media_items(answer);
  const shownCount = items === null ? null : items.length;
  useEffect(() => {
    onCount(shownCount);
  }, [onCount, shownCount]);

  // A ref, not the state: a second press in the same frame must see the first.
  const running = useRef(false);
  const change = (call: () => Promise<unknown>, success: string | ((answer: unknown) => string), failure: string) => {
    if (running.current) return;
    running.current = true;
    setBusy(true);
    call().then(
      (reply) => {
        running.current = false;
        setBusy(false);
        setPending(null);
        toast.success(typeof success === 'string' ? success : success(reply));
      },
      (error: unknown) => {
        running.current = false;
        setBusy(false);
        toast.error(backend_error_text(error, failure));
      },
    );
  };

  const onMenu = (entry: MediaMenuEntry, item: MediaItem) => {
    if (entry === 'open') open_reply_address(host, item.url);
    else if (entry === 'giphy') open_reply_address(host, item.giphyPageUrl);
    else if (entry === 'rename' || entry === 'delete' || entry === 'replace') setPending({ kind: entry, item });
    else {
      const audience = entry === 'shareWithOrg' ? 'org' : 'private';
      change(() => client.mutation('media:setAudience', { assetId: item.id, audience }), audience === 'org' ? 'Everyone in the organization can use it' : 'Only you can see it now', "Couldn't change who sees it.");
    }
  };

  const replace = (from: MediaItem, to: MediaItem) => {
    if (to.id === from.id) return;
    change(() => client.mutation('media:replaceEverywhere', { fromAssetId: from.id, toAssetId: to.id }), replaced_text, "Couldn't replace it.");
  };

  const filtered = kind !== 'any' || inUse || search.trim() !== '';
  return (
    <div className="flex flex-col gap-4" data-media-shelf>
      <div className="flex flex-wrap items-center gap-3">
        <KindFilter kinds={MEDIA_KINDS} value={kind} onChange={setKind} />
        <Segmented className="w-52" label="Use" value={inUse ? 'inUse' : 'all'} onChange={(value) => setInUse(value === 'inUse')} options={[{ value: 'all', label: 'Everything' }, { value: 'inUse', label: 'In use' }]} />
        <Button className="ml-auto" variant={uploading ? 'outline' : 'primary'} onClick={() => setUploading(!uploading)}>
          {uploading ? <X /> : <Upload />}
          {uploading ? 'Close upload' : 'Upload media'}
        </Button>
      </div>
      {uploading && <UploadPanel kinds={MEDIA_KINDS} />}
      {items === null ? (
        <div className="flex justify-center py-16 text-fg-subtle">
          <Spinner size="lg" label="Loading your media" />
        </div>
      ) : items.length === 0 ? (
        <EmptyState
          boxed
          icon={filtered ? <SearchX /> : <ImageIcon />}
          title={filtered ? 'Nothing matches' : 'No media yet'}
          body="Upload pictures, GIFs, short video clips and audio to use them in any project in this library."
          action={<Button onClick={() => setUploading(true)}>Upload media</Button>}
        />
      ) : (
        <WindowedGrid items={items} label="Media" render={(item) => <MediaCard key={item.id} item={item} menu={media_menu(item, app_config.features.itemVisibility)} onMenu={onMenu} />} />
      )}
      {pending?.kind === 'rename' && (
        <NameDialog
          title="Rename"
          description="The name everyone in this library sees for it."
          label="Name"
          name={pending.item.name}
          maxLength={120}
          busy={busy}
          submitLabel="Save"
          onSubmit={(name) => name !== '' && change(() => client.mutation('media:rename', { assetId: pending.item.id, name }), 'Renamed', "Couldn't rename it.")}
          onClose={() => setPending(null)}
        />
      )}
      {pending?.kind === 'delete' && (
        <DeleteDialog
          item={pending.item}
          busy={busy}
          onClose={() => setPending(null)}
          onReplace={() => setPending({ kind: 'replace', item: pending.item })}
          onDelete={() => change(() => client.mutation('media:remove', { assetId: pending.item.id }), 'Deleted', "Couldn't delete it.")}
        />
      )}
      {pending?.kind === 'replace' && (
        <MediaPicker
          kinds={replacement_kinds(pending.item.kind)}
          title={`Replace "${pending.item.name}" everywhere with…`}
          firstTab="all"
          onPick={(to) => replace(pending.item, to)}
          onClose={() => setPending((current) => (current?.kind === 'replace' ? null : current))}
        />
      )}
    </div>
  );
}

/** The library's media tab, behind the sign-in, the site's media switch and a load-error boundary. */
export function MediaTab(props: MediaTabProps) {
  return (
    <CloudGates
      reason="to see and upload your library's media"
      feature={{ key: 'mediaOverlays', title: "Media isn't turned on for your Vantorix site", body: 'Whoever runs your Vantorix site can turn it on (NEXT_PUBLIC_FEATURE_MEDIA_OVERLAYS).' }}
      what="your media"
    >
      <Shelf {...props} />
    </CloudGates>
  );
}
