import { Check, ListChecks, Pause, Play, Trash2, TriangleAlert, Undo2, X } from 'lucide-react';
import type { ReactNode } from 'react';
import { HudButton, HudIconButton, HudPanel } from '../common/ui/hud';
import { Spinner } from '../common/ui/spinner';
import { Tooltip } from '../common/ui/tooltip';
import { format_keys, PLACES } from '../common/platform_names';
import { useRegisteredShortcut } from '../desktop/registered_shortcut';
import { useWindowServices } from '../desktop/window_context';
import { type InlineNode, parse_inline_markup } from '../common/guide/inline_markup';
import {
  captureDetail,
  captureHeadline,
  captureProgress,
  discardLabel,
  isSaving,
  pillForm,
  type PillViewState,
  shownError,
  stepBadge,
} from './sop_pill_model';
import type { SopPillActions } from './use_sop_pill';

// The SOP shortcut as the host registered it; empty when none works, and then no hint names it.
interface ShortcutProps {
  readonly shortcut: string;
}

function MarkupNodes({ nodes }: { readonly nodes: readonly InlineNode[] }) {
  return (
    <>
      {nodes.map((node, index) => {
        switch (node.kind) {
          case 'text':
            return <span key={index}>{node.text}</span>;
          case 'code':
            return (
              <code key={index} className="font-mono">
                {node.text}
              </code>
            );
          case 'strong':
            return (
              <strong key={index} className="font-semibold text-hud-fg">
                <MarkupNodes nodes={node.children} />
              </strong>
            );
          case 'em':
            return (
              <em key={index}>
                <MarkupNodes nodes={node.children} />
              </em>
            );
          case 'link':
            // The pill is a small bar: a link reads as its words, not as something to open.
            return (
              <span key={index} className="underline">
                <MarkupNodes nodes={node.children} />
              </span>
            );
        }
      })}
    </>
  );
}

function Markup({ text }: { readonly text: string }) {
  return <MarkupNodes nodes={parse_inline_markup(text)} />;
}

function SetupHeader({
  title,
  status,
  onClose,
}: {
  readonly title: string;
  readonly status?: ReactNode;
  readonly onClose: () => void;
}) {
  return (
    <div className="flex items-center gap-2.5">
      <span className="flex size-8 shrink-0 items-center justify-center rounded-lg bg-white/10">
        <ListChecks className="size-4" aria-hidden />
      </span>
      <h1 className="min-w-0 flex-1 text-sm font-semibold">{title}</h1>
      {status}
      <HudIconButton title="Close" onClick={onClose}>
        <X />
      </HudIconButton>
    </div>
  );
}

function PermissionStep({ view, actions, shortcut }: { readonly view: PillViewState; readonly actions: SopPillActions } & ShortcutProps) {
  const error = shownError(view);
  return (
    <>
      <SetupHeader
        title="Rizerer IZE needs Accessibility"
        onClose={actions.discard}
        status={
          <span
            title={shortcut === '' ? 'Or choose Capture without it' : `Or press ${shortcut} again to capture without it`}
            className="flex shrink-0 items-center gap-1.5 whitespace-nowrap text-2xs text-hud-fg-faint"
          >
            <Spinner size="xs" />
            Starts once allowed
          </span>
        }
      />
      <p className="text-[13px] leading-5 text-hud-fg-muted">
        Each click becomes a step such as <strong className="text-hud-fg">Click Save</strong>. To name what you clicked,
        the desktop's accessibility support (AT-SPI) must be on under <span className="text-hud-fg">{PLACES.accessibility_page}</span>.
      </p>
      <ul className="flex flex-col gap-1 text-xs leading-4 text-hud-fg-muted">
        <li>Only what you click is read, and only while a capture runs.</li>
        <li>Password fields are skipped. Typed text is left out of steps unless you turn it on.</li>
      </ul>
      {shortcut !== '' && (
        <p className="text-xs text-hud-fg-faint">
          Or press {shortcut} again to capture without it: steps are then named from the text near each click.
        </p>
      )}
      <div className="mt-auto flex items-center gap-2">
        <HudButton title={PLACES.open_settings} className="bg-hud-accent text-white hover:bg-hud-accent-hover hover:text-white" onClick={actions.openSettings}>
          {PLACES.open_settings}
        </HudButton>
        <Tooltip content="Steps are named from the text near each click instead">
          <HudButton title="Capture without it" disabled={view.busy !== null} onClick={actions.startWithoutAccessibility}>
            Capture without it
          </HudButton>
        </Tooltip>
      </div>
      {error !== null && <p className="text-xs text-hud-record-fg">{error}</p>}
    </>
  );
}

function FailedStart({ view, actions }: { readonly view: PillViewState; readonly actions: SopPillActions }) {
  return (
    <>
      <SetupHeader title="Rizerer IZE could not start" onClose={actions.discard} />
      <p className="flex gap-2 text-[13px] leading-5 text-hud-record-fg">
        <TriangleAlert className="mt-0.5 size-4 shrink-0" aria-hidden />
        {shownError(view)}
      </p>
      <div className="mt-auto flex gap-2">
        <HudButton title="Try again" className="bg-hud-accent text-white hover:bg-hud-accent-hover hover:text-white" disabled={view.busy !== null} onClick={actions.retry}>
          Try again
        </HudButton>
        <HudButton title="Close" onClick={actions.discard}>
          Close
        </HudButton>
      </div>
    </>
  );
}

function CaptureBar({ view, actions, shortcut }: { readonly view: PillViewState; readonly actions: SopPillActions } & ShortcutProps) {
  const state = view.state;
  const paused = state?.phase === 'paused';
  const saving = isSaving(view);
  const count = state === null ? 0 : captureProgress(state).count;
  const detail = captureDetail(view);
  const inFlight = view.busy !== null;
  return (
    <HudPanel data-sop-pill="capture" data-phase={state?.phase ?? 'idle'} className="flex h-14 w-[400px] items-center gap-2 rounded-2xl pr-2 pl-4">
      {paused ? (
        <span title="Paused" className="size-2.5 shrink-0 rounded-full bg-hud-paused" />
      ) : (
        <span aria-hidden className="size-2.5 shrink-0 animate-record-pulse rounded-full bg-hud-record" />
      )}
      <div className="flex min-w-0 flex-1 flex-col">
        <div className="flex items-center gap-1.5">
          <span className="truncate text-[13px] font-semibold">{captureHeadline(view)}</span>
          <span data-step-badge="" className="shrink-0 rounded-full bg-white/10 px-1.5 py-px text-2xs font-medium text-hud-fg-muted tabular-nums">
            {stepBadge(count)}
          </span>
        </div>
        <span
          data-detail={detail.kind}
          className={detail.kind === 'error' ? 'truncate text-xs text-hud-record-fg' : 'truncate text-xs text-hud-fg-muted'}
        >
          {detail.kind === 'step' ? <Markup text={detail.text} /> : detail.text}
        </span>
      </div>
      {view.confirmingDiscard ? (
        <div className="flex shrink-0 items-center gap-1">
          <HudButton title={discardLabel(count)} className="text-hud-record-fg" onClick={actions.discard}>
            {discardLabel(count)}
          </HudButton>
          <HudButton title="Keep" onClick={() => actions.askDiscard(false)}>
            Keep
          </HudButton>
        </div>
      ) : (
        <div className="flex shrink-0 items-center gap-0.5">
          <HudIconButton
            title={paused ? 'Resume capturing' : 'Pause: clicks are not steps until you resume'}
            aria-label={paused ? 'Resume' : 'Pause'}
            disabled={saving || inFlight}
            onClick={actions.togglePause}
          >
            {paused ? <Play /> : <Pause />}
          </HudIconButton>
          <HudIconButton title="Delete the last step" aria-label="Delete last step" disabled={saving || inFlight || count === 0} onClick={actions.deleteLastStep}>
            <Undo2 />
          </HudIconButton>
          <HudIconButton
            title="Discard this capture"
            aria-label="Discard"
            disabled={saving}
            onClick={() => (count === 0 ? actions.discard() : actions.askDiscard(true))}
          >
            <Trash2 />
          </HudIconButton>
          <HudButton
            title={shortcut === '' ? 'Finish and review the steps' : `Finish and review the steps (${shortcut})`}
            disabled={saving}
            className="ml-1 bg-hud-accent text-white hover:bg-hud-accent-hover hover:text-white"
            onClick={actions.finish}
          >
            {saving ? <Spinner size="sm" label="Saving" /> : <Check />}
            Done
          </HudButton>
        </div>
      )}
    </HudPanel>
  );
}

/** The floating SOP controls: the permission step or a failed start, else the capture bar. */
export function SopPill({ view, actions }: { readonly view: PillViewState; readonly actions: SopPillActions }) {
  const { platform } = useWindowServices();
  const shortcut = format_keys(useRegisteredShortcut('captureSop'), platform.os);
  if (view.state === null) return null;
  const form = pillForm(view);
  if (form === 'capture') return <CaptureBar view={view} actions={actions} shortcut={shortcut} />;
  return (
    <HudPanel data-sop-pill="setup" className="flex h-[330px] w-[380px] flex-col gap-3 rounded-[20px] bg-sop-panel/95 p-5 text-white shadow-2xl">
      {form === 'permission' ? <PermissionStep view={view} actions={actions} shortcut={shortcut} /> : <FailedStart view={view} actions={actions} />}
    </HudPanel>
  );
}
