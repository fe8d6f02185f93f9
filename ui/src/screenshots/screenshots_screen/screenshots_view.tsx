import { FileImage, ImageOff, SearchX } from 'lucide-react';
import { useEffect, useMemo, useState } from 'react';
import { agent_id_text, copy_agent_id, copy_through_field } from '../../common/agent_id';
import { backend_ready, useCloud } from '../../common/cloud/cloud_context';
import { BackendScope } from '../../common/cloud/backend_scope';
import { CloudGate } from '../../common/cloud/cloud_gate';
import { useItemSharing } from '../../common/cloud/item_sharing';
import { AGENT_ID_TOASTS } from '../../common/copy_id_button';
import { error_text } from '../../common/error_text';
import { format_size } from '../../common/format';
import { cn } from '../../common/ui/cn';
import { EmptyState } from '../../common/ui/empty_state';
import { Spinner } from '../../common/ui/spinner';
import { toast } from '../../common/ui/toast';
import { app_config } from '../../desktop/app_config';
import { FoldersBoundary } from '../../common/cloud/folders_boundary';
import { file_url } from '../../desktop/file_url';
import { useWindowServices } from '../../desktop/window_context';
import { CloudScreenshotsWatcher } from '../cloud_screenshots_watcher';
import { convert_to_png } from '../convert_to_png';
import { copy_recognized_text, type TextRecognitionResult } from '../copy_recognized_text';
import { ConfirmDialog, type Confirmation } from '../../common/ui/confirm_dialog';
import { type MenuChip, type MenuEntry, ScreenshotItemMenu } from './screenshot_item_menu';
import {
  can_upload,
  CLOUD_DELETE_CONFIRMATION,
  filter_screenshots,
  footer_text,
  item_share_link,
  link_usable,
  merge_screenshots,
  picture_url,
  type Place,
  read_cloud_screenshots,
  type ScreenshotItem,
  share_page,
  size_chip,
  TRASH_CONFIRMATION,
  type_line,
  uploaded_mark,
} from './screenshots_model';
import { useBusyItems, useScreenshotFolder } from './use_screenshot_folder';
import { PLACES, format_keys, reveal_label } from '../../common/platform_names';
import { useRegisteredShortcut } from '../../desktop/registered_shortcut';

export interface ScreenshotsViewProps {
  readonly search: string;
  readonly place: Place;
  readonly layout: 'grid' | 'list';
  readonly onCount: (count: number) => void;
}

const PNG_START = [137, 80, 78, 71];
const CLOUD_LIST_FAILED = `Your screenshots on Vantorix could not be loaded. Those on ${PLACES.this_computer} are all here.`;

function readSavedPath(reply: unknown): string | null {
  return typeof reply === 'object' && reply !== null && typeof (reply as Record<string, unknown>).path === 'string'
    ? ((reply as Record<string, unknown>).path as string)
    : null;
}

/** The library's Screenshots view: the folder's screenshots and the uploaded ones in one list. */
export function ScreenshotsView({ search, place, layout, onCount }: ScreenshotsViewProps) {
  const { desktop_api, bridge, platform } = useWindowServices();
  const cloud = useCloud();
  const connected = backend_ready(cloud);
  const webUrl = cloud.settings?.webUrl ?? null;
  const { local, reload } = useScreenshotFolder();
  const { busy, run } = useBusyItems();
  const [cloudAnswer, setCloudAnswer] = useState<unknown>(undefined);
  // A failed subscription of the uploads leaves the folder's screenshots on their own.
  const [cloudFailed, setCloudFailed] = useState(false);
  const [confirming, setConfirming] = useState<Confirmation | null>(null);
  const sharingViews = useItemSharing();
  const [sharing, setSharing] = useState<string | null>(null);
  const cloudList = connected ? read_cloud_screenshots(cloudAnswer) : undefined;
  useEffect(() => {
    if (!connected) setCloudFailed(false);
  }, [connected]);
  const now = Date.now();

  const all = useMemo(() => merge_screenshots(local ?? [], cloudList), [local, cloudList]);
  const shown = useMemo(() => filter_screenshots(all, place, search), [all, place, search]);
  useEffect(() => {
    onCount(shown.length);
  }, [onCount, shown.length]);

  const reveal = reveal_label(platform.os);
  const areaShortcut = format_keys(useRegisteredShortcut('captureArea'), platform.os);
  const mutate = (name: string, args: Record<string, unknown>) => {
    if (cloud.client === null) return Promise.reject(new Error('Sign in to Vantorix first'));
    return cloud.client.mutation(name, args);
  };

  const entriesOf = (item: ScreenshotItem): readonly MenuEntry[] => {
    const { local: entry, cloud: shot } = item;
    const isBusy = busy[item.key] !== undefined;
    const link = item_share_link(item, webUrl);
    const usable = link_usable(item, webUrl);
    const entries: MenuEntry[] = [];
    if (entry !== null) {
      entries.push({ id: 'annotate', text: 'Annotate', run: () => void run(item.key, 'annotate', async () => void (await desktop_api.openScreenshotEditor(entry.path))) });
    } else if (shot !== null) {
      entries.push({
        id: 'annotate-copy',
        text: `Annotate a copy on ${PLACES.this_computer}`,
        disabled: isBusy,
        run: () =>
          void run(item.key, 'copy', async () => {
            const bytes = new Uint8Array((await desktop_api.cloudScreenshotImage(shot._id)) as ArrayBuffer);
            const png = PNG_START.every((b, i) => bytes[i] === b) ? new Blob([bytes], { type: 'image/png' }) : await convert_to_png(bytes);
            const page = shot.shared ? share_page(webUrl, shot.shareToken.toLowerCase()) : null;
            const saved = readSavedPath(await desktop_api.saveCloudScreenshot(png, shot.title, page));
            reload();
            if (saved !== null) await desktop_api.openScreenshotEditor(saved);
          }),
      });
    }
    if (entry !== null) {
      entries.push({
        id: 'copy-image',
        text: 'Copy image',
        run: () =>
          void run(item.key, 'image', async () => {
            await desktop_api.copyScreenshot(entry.path);
            toast.success('Copied to the clipboard');
          }),
      });
    }
    if (app_config.features.textRecognition) {
      entries.push({
        id: 'copy-text',
        text: 'Copy text',
        disabled: isBusy,
        run: () =>
          void run(item.key, 'text', () =>
            copy_recognized_text(
              async () =>
                (entry !== null
                  ? await desktop_api.recognizeText(entry.path)
                  : await desktop_api.recognizeTextBytes(new Uint8Array((await desktop_api.cloudScreenshotImage(shot!._id)) as ArrayBuffer))) as TextRecognitionResult,
              {
                copyText: (text) => desktop_api.copyText(text),
                notify: { message: (title, description) => void toast(title, { description }), success: (title, description) => void toast.success(title, { description }) },
              },
            ),
          ),
      });
    }
    entries.push({
      id: 'copy-id',
      text: 'Copy ID',
      run: () => {
        const text = agent_id_text(shot !== null ? { kind: 'screenshot', id: shot._id, local: false } : { kind: 'screenshot', id: entry!.fileName, local: true });
        void copy_agent_id(text, [() => navigator.clipboard.writeText(text ?? ''), async () => copy_through_field(text ?? '')], AGENT_ID_TOASTS);
      },
    });
    let first = true;
    const after = (e: MenuEntry): MenuEntry => {
      const marked = first ? { ...e, separatorBefore: true } : e;
      first = false;
      return marked;
    };
    if (shot !== null && connected && sharingViews !== null) {
      entries.push(after({ id: 'share', text: 'Share…', run: () => setSharing(shot._id) }));
    }
    if (shot !== null) {
      entries.push(
        after({
          id: shot.shared ? 'link-toggle-off' : 'link-toggle-on',
          text: shot.shared ? 'Turn link off' : 'Turn link on',
          run: () =>
            void run(`cloud:${shot._id}`, 'link', async () => {
              await mutate('screenshots:setShared', { screenshotId: shot._id, shared: !shot.shared });
              toast.success(shot.shared ? 'Link turned off; the page now shows nothing' : 'Link turned on');
            }),
        }),
      );
    }
    if (usable && link !== null) {
      entries.push(
        after({
          id: 'copy-link',
          text: 'Copy link',
          run: () =>
            void run(item.key, 'link', async () => {
              await desktop_api.copyText(link);
              toast.success('Link copied');
            }),
        }),
      );
      entries.push({ id: 'open-page', text: 'Open the share page', run: () => void bridge.shell.openUrl(link).catch((e: unknown) => toast.error(error_text(e))) });
    }
    if (can_upload(item)) {
      entries.push(
        after({
          id: 'upload',
          text: 'Upload to Vantorix',
          disabled: isBusy,
          run: () => {
            if (!connected) {
              cloud.signIn();
              return;
            }
            void run(`local:${entry!.path}`, 'upload', async () => {
              await desktop_api.uploadScreenshot(entry!.path, entry!.width || null, entry!.height || null);
              toast.success('Screenshot uploaded · link copied');
              reload();
            });
          },
        }),
      );
    }
    if (entry !== null) {
      entries.push(after({ id: 'reveal', text: reveal, run: () => void bridge.shell.reveal([entry.path]).catch(() => undefined) }));
      entries.push({
        id: 'trash',
        text: 'Move to Trash',
        destructive: true,
        separatorBefore: true,
        run: () =>
          setConfirming({
            text: TRASH_CONFIRMATION(item.title),
            confirm: 'Move to Trash',
            run: () =>
              void run(`local:${entry.path}`, 'delete', async () => {
                await desktop_api.deleteScreenshot(entry.path);
                toast.success('Moved to the Trash');
                reload();
              }),
          }),
      });
    }
    if (shot !== null) {
      entries.push({
        id: 'cloud-delete',
        text: 'Delete from Vantorix',
        destructive: true,
        separatorBefore: entry === null,
        run: () =>
          setConfirming({
            text: CLOUD_DELETE_CONFIRMATION(item.title),
            confirm: 'Delete from Vantorix',
            run: () =>
              void run(`cloud:${shot._id}`, 'delete', async () => {
                await mutate('screenshots:remove', { screenshotId: shot._id });
                toast.success('Deleted from Vantorix');
              }),
          }),
      });
    }
    return entries;
  };

  const chipsOf = (item: ScreenshotItem): readonly MenuChip[] => [
    ...(item.cloud !== null ? [{ text: item.cloud.shared ? 'Link on' : 'Link off', tone: item.cloud.shared ? ('primary' as const) : ('neutral' as const) }] : []),
    ...(item.cloud === null && uploaded_mark(item) ? [{ text: 'Uploaded', tone: 'primary' as const }] : []),
    ...(item.local?.edited === true ? [{ text: 'Annotated', tone: 'warning' as const }] : []),
    { text: size_chip(item, format_size), tone: 'neutral' as const },
  ];

  const open = (item: ScreenshotItem) => {
    if (item.local !== null) desktop_api.openScreenshotEditor(item.local.path).catch((e: unknown) => toast.error(error_text(e)));
    else if (item.cloud !== null && item.cloud.url !== '') bridge.shell.openUrl(item.cloud.url).catch(() => undefined);
  };

  const counts = { all: all.length };
  return (
    <div className="flex flex-col gap-4" data-screenshots-view="">
      {connected && (
        <FoldersBoundary onFailure={() => setCloudFailed(true)}>
          <BackendScope>
            <CloudScreenshotsWatcher onChange={setCloudAnswer} />
          </BackendScope>
        </FoldersBoundary>
      )}
      <CloudGate reason="to see and manage the screenshots you uploaded" compact>
        {null}
      </CloudGate>
      {connected && cloudFailed && <p className="text-xs text-fg-subtle">{CLOUD_LIST_FAILED}</p>}
      {connected && !cloudFailed && cloudList === undefined && (
        <p className="flex items-center gap-2 text-xs text-fg-subtle">
          <Spinner size="sm" /> Loading Vantorix screenshots…
        </p>
      )}
      {local === null ? (
        <div className="flex justify-center py-16">
          <Spinner size="lg" label="Loading your screenshots" />
        </div>
      ) : shown.length === 0 ? (
        <div data-library-empty="screenshots">
          {counts.all === 0 ? (
            <EmptyState
              icon={<ImageOff />}
              title="No screenshots yet"
              body={`Choose New recording → Take a screenshot${areaShortcut === '' ? '' : `, or press ${areaShortcut}`}. Upload one to get its share link.`}
              boxed
            />
          ) : (
            <EmptyState icon={<SearchX />} title="Nothing matches" body="Try another location or search." boxed />
          )}
        </div>
      ) : (
        <ul className={cn(layout === 'grid' ? 'grid grid-cols-[repeat(auto-fill,minmax(220px,1fr))] gap-4' : 'flex flex-col divide-y divide-line rounded-xl border border-line bg-surface')}>
          {shown.map((item) => {
            const picture = picture_url(item, (path) => file_url(bridge, path));
            const label = item.local !== null ? `Annotate ${item.title}` : `Open ${item.title}`;
            const spinner = busy[item.key] !== undefined ? <Spinner size="sm" label="Working" /> : null;
            const menu = <ScreenshotItemMenu title={item.title} chips={chipsOf(item)} entries={entriesOf(item)} />;
            const thumb = picture === null ? <FileImage className="size-6 text-fg-faint" /> : <img src={picture} alt="" className="h-full w-full object-contain" draggable={false} />;
            if (layout === 'list') {
              return (
                <li key={item.key} data-screenshot-entry={item.key} className="flex items-center gap-4 px-4 py-2.5 hover:bg-surface-hover">
                  <button type="button" aria-label={label} onClick={() => open(item)} className="grid h-16 w-28 shrink-0 place-items-center overflow-hidden rounded-md border border-line bg-surface-sunken">
                    {thumb}
                  </button>
                  <div className="flex min-w-0 flex-1 flex-col gap-0.5">
                    <span className="truncate text-sm font-medium text-fg">{item.title}</span>
                    <span className="truncate text-xs text-fg-subtle">{type_line(item)}</span>
                  </div>
                  {spinner}
                  <span className="w-52 shrink-0 truncate text-right text-xs text-fg-subtle">{footer_text(item, now)}</span>
                  {menu}
                </li>
              );
            }
            return (
              <li key={item.key} data-screenshot-entry={item.key} className="flex flex-col overflow-hidden rounded-xl border border-line bg-surface shadow-xs transition-shadow hover:shadow-sm">
                <button type="button" aria-label={label} onClick={() => open(item)} className="grid aspect-video w-full place-items-center overflow-hidden bg-surface-sunken">
                  {thumb}
                </button>
                <div className="flex items-start gap-2 px-3.5 pt-3 pb-3">
                  <div className="flex min-w-0 flex-1 flex-col gap-0.5">
                    <span className="truncate text-sm font-medium text-fg">{item.title}</span>
                    <span className="truncate text-xs text-fg-subtle">{type_line(item)}</span>
                    <span className="truncate text-xs text-fg-faint">{footer_text(item, now)}</span>
                  </div>
                  {spinner}
                  <div className="-mt-1 -mr-1.5 shrink-0">{menu}</div>
                </div>
              </li>
            );
          })}
        </ul>
      )}
      {confirming !== null && <ConfirmDialog confirmation={confirming} onClose={() => setConfirming(null)} />}
      {sharing !== null && sharingViews !== null && <sharingViews.SharingDialog kind="screenshot" id={sharing} open onClose={() => setSharing(null)} />}
    </div>
  );
}
