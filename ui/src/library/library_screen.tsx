import { Clapperboard, Library, SearchX } from 'lucide-react';
import { type ReactNode, useEffect, useMemo, useState } from 'react';
import { backend_ready, useCloud } from '../common/cloud/cloud_context';
import { type ItemSharingViews, useItemSharing } from '../common/cloud/item_sharing';
import { error_text } from '../common/error_text';
import { findSyncTarget } from '../common/project/sync_target';
import { edit_entries } from '../common/project/version_entries';
import { SafeStorage } from '../common/safe_storage';
import { EmptyState } from '../common/ui/empty_state';
import { PageHeader } from '../common/ui/page_header';
import type { TabItem } from '../common/ui/tabs';
import { toast } from '../common/ui/toast';
import { useListen } from '../common/use_listen';
import { app_config } from '../desktop/app_config';
import { platform_feature_on, platform_unavailable_text } from '../desktop/platform_info';
import { useNavigate } from '../desktop/router/router_context';
import { useWindowServices } from '../desktop/window_context';
import { can_open, item_actions, open_label } from './item_actions';
import { ItemMenu } from './item_menu';
import { DropOverlay } from './drop_overlay';
import { drop_choice, type ImportChoice } from './import_choice';
import { ImportDialog } from './import_dialog';
import { LibraryActionsMenu } from './library_actions_menu';
import { shown_items, view_heading } from './library_filter';
import { item_on_cloud, library_items, type LibraryItem } from './library_item';
import { LibraryItemView } from './library_item_view';
import { type LibrarySettings, type LibraryTab, read_library_settings, write_library_settings } from './library_settings';
import { type EmptyText, empty_text, footer_line, item_chips, item_count_text, status_sign, type_line } from './library_texts';
import { LibraryToolbar } from './library_toolbar';
import { RenameDialog, type RenameTarget } from './rename_dialog';
import { ShareFirstDialog, type SharePurpose } from './share_first_dialog';
import { RemoveFromWorkspaceDialog, type WorkspaceRemoval } from './remove_from_workspace_dialog';
import { TrashDialog, type TrashTarget } from './trash_dialog';
import { useLibraryLists } from './use_library_lists';
import { type ReviewTarget, type SharingTarget, useItemAction } from './use_item_action';
import { useLibraryView, useLibraryViewStore } from '../common/library_view/use_library_view';

const SOP_FAILED = 'Could not start Rizerer IZE';
const MEDIA_DROP = 'To add media, use Upload media → Choose files.';

const TAB_LABELS: Readonly<Record<LibraryTab, string>> = { all: 'All', videos: 'Videos', screenshots: 'Screenshots', sops: 'SOPs', media: 'Media' };

function visibleTabs(): readonly LibraryTab[] {
  const { screenshots, sop, mediaOverlays } = app_config.features;
  return (['all', 'videos', 'screenshots', 'sops', 'media'] as const).filter(
    (tab) => (tab !== 'screenshots' || screenshots) && (tab !== 'sops' || sop) && (tab !== 'media' || mediaOverlays),
  );
}

type ShareFirst = { readonly item: Extract<LibraryItem, { kind: 'video' }>; readonly purpose: SharePurpose };

/** What the Screenshots tab draws, given by the shell: the library's filters and a count callback. */
export type ScreenshotsTabView = (props: {
  readonly search: string;
  readonly place: 'all' | 'local' | 'cloud';
  readonly layout: 'grid' | 'list';
  readonly onCount: (count: number) => void;
}) => ReactNode;

const PLACES = { all: 'all', local: 'local', uploaded: 'cloud' } as const;

/** What the Media tab draws, given by the shell: the library's search and a count callback (null while loading). */
export type MediaTabView = (props: { readonly search: string; readonly onCount: (count: number | null) => void }) => ReactNode;

export interface LibraryScreenProps {
  /** Opens the library on the screenshots, the SOP drafts or the media shelf. */
  readonly initialType?: 'screenshots' | 'sops' | 'media' | undefined;
  /** The Screenshots tab's own view; without it the tab lists the library's items. */
  readonly screenshotsView?: ScreenshotsTabView | undefined;
  /** The Media tab's view of the cloud library's media shelf. */
  readonly mediaView?: MediaTabView | undefined;
}

/** The library: every recording, screenshot and SOP draft of this computer, with their tabs, filters and menus. */
export function LibraryScreen({ initialType, screenshotsView, mediaView }: LibraryScreenProps = {}) {
  const { desktop_api, platform, listeners } = useWindowServices();
  const cloud = useCloud();
  const webUrl = cloud.settings?.webUrl ?? null;
  const { view, search, cloud: cloudLibrary } = useLibraryView();
  const viewStore = useLibraryViewStore();
  const navigate = useNavigate();
  const [storage] = useState(() => new SafeStorage(() => window.localStorage));
  const [settings, setSettings] = useState(() => {
    const stored = read_library_settings(storage);
    return initialType === undefined ? stored : { ...stored, tab: initialType };
  });
  const { lists, reload } = useLibraryLists();
  const [libraryDir, setLibraryDir] = useState<string | null>(null);
  const [renaming, setRenaming] = useState<RenameTarget | null>(null);
  const [trashing, setTrashing] = useState<TrashTarget | null>(null);
  const [shareFirst, setShareFirst] = useState<ShareFirst | null>(null);
  const sharingViews = useItemSharing();
  const [sharing, setSharing] = useState<SharingTarget | null>(null);
  const [reviewing, setReviewing] = useState<ReviewTarget | null>(null);
  const [removal, setRemoval] = useState<WorkspaceRemoval | null>(null);
  const [importing, setImporting] = useState<{ readonly initial: ImportChoice | null } | null>(null);
  const [dragging, setDragging] = useState(false);
  const [screenshotCount, setScreenshotCount] = useState<number | null>(null);
  const [mediaCount, setMediaCount] = useState<number | null>(null);
  const flags = app_config.features;

  const tabs = visibleTabs();
  const tab: LibraryTab = tabs.includes(settings.tab) ? settings.tab : 'all';
  const change = (patch: Partial<LibrarySettings>) => {
    const next = { ...settings, ...patch };
    setSettings(next);
    write_library_settings(storage, next);
  };

  useEffect(() => {
    desktop_api.libraryDir().then(
      (dir) => setLibraryDir(typeof dir === 'string' && dir !== '' ? dir : null),
      // Without the folder, the menu leaves out "Show library folder".
      () => undefined,
    );
  }, [desktop_api]);

  const items = useMemo(
    () => library_items({ projects: lists.projects ?? [], screenshots: lists.screenshots, sops: lists.sops }, { sopsOn: flags.sop }),
    [lists.projects, lists.screenshots, lists.sops, flags.sop],
  );
  const shown = shown_items(items, { tab, view, cloud: cloudLibrary, search, location: settings.location, sort: settings.sort });
  const loaded = lists.projects !== null;

  useEffect(() => {
    viewStore.set_library_view({ count: loaded ? shown.allViewCount : null });
  }, [viewStore, loaded, shown.allViewCount]);
  useEffect(() => () => viewStore.set_library_view({ count: null }), [viewStore]);

  const actions = useItemAction({
    rename: setRenaming,
    trash: setTrashing,
    shareFirst: (item, purpose) => setShareFirst({ item, purpose }),
    share: sharingViews === null ? null : setSharing,
    review: sharingViews === null ? null : setReviewing,
    showScreenshotsTab: () => change({ tab: 'screenshots' }),
  });

  const tabItems: TabItem<LibraryTab>[] = tabs.map((id) => {
    const count = id === 'videos' ? shown.tabCounts.videos : id === 'screenshots' ? shown.tabCounts.screenshots : id === 'sops' ? shown.tabCounts.sops : 0;
    return { id, label: TAB_LABELS[id], badge: id !== 'all' && count > 0 ? count : undefined };
  });

  useListen(listeners.on_file_drop, (drop) => {
    setDragging(drop.type === 'enter' || drop.type === 'over');
    if (drop.type !== 'drop') return;
    if (tab === 'media') {
      toast(MEDIA_DROP);
      return;
    }
    const dropped = drop_choice(drop.paths);
    if ('error' in dropped) toast.error(dropped.error);
    else setImporting({ initial: dropped.choice });
  });

  const heading = view_heading(view, cloudLibrary);
  const ownScreenshots = tab === 'screenshots' && screenshotsView !== undefined;
  const shownCount = ownScreenshots ? screenshotCount : loaded ? shown.items.length : null;
  const countText = tab === 'media' ? (mediaCount === null ? undefined : item_count_text(mediaCount)) : shownCount !== null ? item_count_text(shownCount) : 'Loading…';
  const sopOn = platform_feature_on(platform, 'sopCapture');

  const actionsMenu = (
    <LibraryActionsMenu
      onImport={() => setImporting({ initial: null })}
      onShowFolder={libraryDir === null ? null : () => void desktop_api.revealPath(libraryDir).catch(() => undefined)}
      onScreenshot={flags.screenshots ? () => void desktop_api.showRecorder('screenshot').catch((error: unknown) => toast.error(error_text(error))) : null}
      sop={
        flags.sop
          ? {
              enabled: sopOn,
              title: platform_unavailable_text(platform),
              onStart: () => void desktop_api.startSopCapture().catch((error: unknown) => toast.error(error_text(error, SOP_FAILED))),
            }
          : null
      }
    />
  );

  return (
    <div className="relative flex min-h-0 flex-1 flex-col" data-screen="library" data-library-tab={tab}>
      {dragging && <DropOverlay />}
      <PageHeader title={heading} description={countText} actions={actionsMenu} />
      <div className="min-h-0 flex-1 overflow-y-auto">
        <div className="mx-auto flex w-full max-w-content flex-col gap-6 px-8 pt-4 pb-10">
          <LibraryToolbar
            tabs={tabItems}
            tab={tab}
            onTab={(next) => change({ tab: next })}
            location={settings.location}
            onLocation={(location) => change({ location })}
            sort={settings.sort}
            onSort={(sort) => change({ sort })}
            layout={settings.layout}
            onLayout={(layout) => change({ layout })}
          />
          {lists.projectsError !== null && tab !== 'media' && (
            <p role="alert" className="rounded-md border border-danger/30 bg-danger-soft px-3 py-2 text-sm text-danger-soft-fg">
              {lists.projectsError}
            </p>
          )}
          {ownScreenshots ? (
            screenshotsView({ search, place: PLACES[settings.location], layout: settings.layout, onCount: setScreenshotCount })
          ) : tab === 'media' ? (
            (mediaView?.({ search, onCount: setMediaCount }) ?? null)
          ) : !loaded ? null : shown.items.length === 0 ? (
            <EmptyLibrary
              text={empty_text({ search, view, viewName: heading, location: settings.location, hasItems: items.length > 0, videosTab: tab === 'videos' })}
              icon={items.length > 0 ? <SearchX /> : tab === 'videos' ? <Clapperboard /> : <Library />}
            />
          ) : (
            <ItemList
              items={shown.items}
              layout={settings.layout}
              webUrl={webUrl}
              imports={lists.imports}
              onOpen={actions.open}
              onAction={actions.run}
              onOpenVersion={(item, versionId) => navigate(versionId === 'main' ? { name: 'editor', id: item.project.id } : { name: 'editor', id: item.project.id, version: versionId })}
              workspaceViews={backend_ready(cloud) ? sharingViews : null}
              onRemoveFromWorkspace={setRemoval}
              onOpenWorkspace={(id) => navigate({ name: 'clientWorkspace', id })}
            />
          )}
        </div>
      </div>
      {importing !== null && (
        <ImportDialog
          initial={importing.initial}
          onClose={() => setImporting(null)}
          onImported={(entry) => {
            setImporting(null);
            reload();
            toast.success(`Imported “${entry.title}”`);
            navigate({ name: 'editor', id: entry.id });
          }}
        />
      )}
      {renaming !== null && <RenameDialog target={renaming} onClose={() => setRenaming(null)} onRenamed={reload} />}
      {trashing !== null && <TrashDialog target={trashing} onClose={() => setTrashing(null)} onTrashed={reload} />}
      {sharing !== null && sharingViews !== null && <sharingViews.SharingDialog kind={sharing.kind} id={sharing.id} open onClose={() => setSharing(null)} />}
      {reviewing !== null && sharingViews !== null && <sharingViews.ReviewDialog videoId={reviewing.videoId} title={reviewing.title} open onClose={() => setReviewing(null)} />}
      {removal !== null && <RemoveFromWorkspaceDialog removal={removal} onClose={() => setRemoval(null)} />}
      {shareFirst !== null && (
        <ShareFirstDialog
          title={shareFirst.item.title}
          purpose={shareFirst.purpose}
          signedIn={actions.signedIn}
          canOpen={shareFirst.item.project.status === 'ready'}
          onOpen={() => navigate({ name: 'editor', id: shareFirst.item.project.id })}
          onSignIn={cloud.signIn}
          onClose={() => setShareFirst(null)}
        />
      )}
    </div>
  );
}

function EmptyLibrary({ text, icon }: { readonly text: EmptyText; readonly icon: ReactNode }) {
  return <EmptyState icon={icon} title={text.title} body={text.body} boxed className="min-h-80" />;
}

interface ItemListProps {
  readonly items: readonly LibraryItem[];
  readonly layout: LibrarySettings['layout'];
  readonly webUrl: string | null;
  readonly imports: ReturnType<typeof useLibraryLists>['lists']['imports'];
  readonly onOpen: (item: LibraryItem) => void;
  readonly onAction: ReturnType<typeof useItemAction>['run'];
  readonly onOpenVersion: (item: Extract<LibraryItem, { kind: 'video' }>, versionId: string) => void;
  /** The cloud's views for the client-workspace submenu while signed in; null otherwise. */
  readonly workspaceViews: ItemSharingViews | null;
  readonly onRemoveFromWorkspace: (removal: WorkspaceRemoval) => void;
  readonly onOpenWorkspace: (workspaceId: string) => void;
}

function ItemList({ items, layout, webUrl, imports, onOpen, onAction, onOpenVersion, workspaceViews, onRemoveFromWorkspace, onOpenWorkspace }: ItemListProps) {
  const now = Date.now();
  const { features } = app_config;
  return (
    <ul
      aria-label="Library items"
      className={
        layout === 'grid'
          ? 'grid grid-cols-[repeat(auto-fill,minmax(232px,1fr))] gap-5'
          : 'flex flex-col divide-y divide-line overflow-hidden rounded-xl border border-line bg-surface'
      }
    >
      {items.map((item) => {
        const link = item.kind === 'video' ? findSyncTarget(item.project, webUrl) : null;
        return (
          <LibraryItemView
            key={item.key}
            item={item}
            layout={layout}
            typeLine={type_line(item)}
            footer={footer_line(item, item_on_cloud(item, webUrl), now)}
            sign={item.kind === 'video' ? status_sign(item.project, link) : null}
            progress={item.kind === 'video' ? imports[item.project.id] : undefined}
            openLabel={open_label(item)}
            canOpen={can_open(item)}
            onOpen={() => onOpen(item)}
            menu={
              <ItemMenu
                title={item.title}
                chips={item_chips(item, link, features.versions)}
                actions={item_actions(item, link, features)}
                versions={item.kind === 'video' ? edit_entries(item.project) : []}
                onAction={(id) => onAction(id, item, link)}
                onOpenVersion={(versionId) => item.kind === 'video' && onOpenVersion(item, versionId)}
                workspaceSubmenu={
                  link !== null && workspaceViews !== null ? (
                    <workspaceViews.ClientWorkspaceSubmenu
                      videoId={link.videoId}
                      onRemove={(workspaceName, remove) => onRemoveFromWorkspace({ title: item.title, workspaceName, remove })}
                      onOpenWorkspace={onOpenWorkspace}
                    />
                  ) : undefined
                }
              />
            }
          />
        );
      })}
    </ul>
  );
}
