import { AppWindow, ArrowDownToLine, Crop, Fullscreen, ListChecks, ScanText, Timer, Video, X } from 'lucide-react';
import type { ComponentProps, ReactNode } from 'react';
import { format_keys, type PlatformOs, unavailable_on, window_keys } from '../common/platform_names';
import { cn } from '../common/ui/cn';
import { useRegisteredShortcut } from '../desktop/registered_shortcut';
import { Menu, MenuTrigger } from '../common/ui/menu';
import { Spinner } from '../common/ui/spinner';
import { AreaSettingsButton } from './area_settings_panel';
import type { AreaSettingsActions } from './area_settings_actions';
import { TimerChoices } from './bar_top_row';
import { displayLabel } from './capture_targets';
import { DisplayMenu } from './display_menu';
import { HudButton, HudKey, HudPanel } from '../common/ui/hud';
import { PermissionButton } from './permission_button';
import { timerLabel } from './record_modes';
import type { RecorderBarModel } from './recorder_bar_model';
import type { RecorderBarState } from './recorder_bar_state';
import type { ScreenshotTools } from './screenshot_tools';
import { Notice } from './video_face';

type ToolName = 'area' | 'fullscreen' | 'window' | 'scrolling';

type ToolProps = Omit<ComponentProps<'button'>, 'title'> & {
  readonly icon: ReactNode;
  readonly label: string;
  readonly title: string;
  readonly onPress?: () => void;
  readonly active?: boolean;
};

// Takes the props of a menu trigger too, which hands its own handlers and ref to its child.
function Tool({ icon, label, title, onPress, disabled = false, active = false, className, ...props }: ToolProps) {
  return (
    <button
      type="button"
      title={title}
      disabled={disabled}
      onClick={onPress}
      {...props}
      className={cn(
        'flex h-[60px] w-[74px] shrink-0 flex-col items-center justify-center gap-1.5 rounded-lg text-2xs font-medium',
        'text-hud-fg-muted transition-colors hover:bg-hud-hover hover:text-hud-fg [&_svg]:size-5',
        'disabled:pointer-events-none disabled:opacity-40',
        active && 'bg-hud-active text-hud-fg',
        className,
      )}
    >
      {icon}
      {label}
    </button>
  );
}

function Separator() {
  return <span aria-hidden className="mx-1 h-10 w-px shrink-0 bg-hud-line" />;
}

export interface ScreenshotFaceProps {
  readonly bar: RecorderBarModel;
  readonly tools: ScreenshotTools;
  readonly areaSettings: AreaSettingsActions;
  readonly state: RecorderBarState;
  readonly os: PlatformOs;
}

interface ConfirmPanel {
  readonly title: string;
  readonly detail: string;
  readonly word: string;
}

function confirmPanel(state: RecorderBarState): ConfirmPanel | null {
  if (state.armed === null || state.view !== 'screenshot') return null;
  const area = state.openArea;
  const areaDetail = area === null ? 'Select an area' : `${Math.round(area.width)} × ${Math.round(area.height)}`;
  if (state.pickerOpen && state.areaForScreenshot) return { title: 'Area', detail: areaDetail, word: 'Capture' };
  if (state.pickerOpen && state.scrolling) return { title: 'Scrolling capture', detail: areaDetail, word: 'Start' };
  const target = state.pendingTarget;
  if (target?.kind === 'display') {
    const index = state.displays.findIndex((d) => d.id === target.displayId);
    const display = state.displays[index];
    return {
      title: target.seconds === undefined ? 'Fullscreen' : `Fullscreen · ${timerLabel(target.seconds)} timer`,
      detail: display === undefined ? 'Display under the pointer' : displayLabel(display, index),
      word: 'Capture',
    };
  }
  if (target?.kind === 'window') {
    const { appName, title } = target.window;
    return { title: 'Window', detail: title === '' ? appName : `${appName} — ${title}`, word: 'Capture' };
  }
  return null;
}

function activeTool(state: RecorderBarState): ToolName | null {
  if (state.armed === null) return null;
  if (state.pickerOpen && state.areaForScreenshot) return 'area';
  if (state.pickerOpen && state.scrolling) return 'scrolling';
  if (state.pendingTarget?.kind === 'display') return 'fullscreen';
  if (state.pendingTarget?.kind === 'window') return 'window';
  return null;
}

function ConfirmPanelView({ bar, tools, areaSettings, state, os, panel }: ScreenshotFaceProps & { readonly panel: ConfirmPanel }) {
  const key = window_keys('Enter', os);
  const counting = state.countdown?.kind === 'screenshot' ? state.countdown.value : null;
  const target = state.pendingTarget;
  return (
    <div className="flex h-full flex-col justify-between gap-2 p-1">
      <div className="min-w-0">
        <div className="text-2xs font-semibold tracking-wide text-hud-fg-faint uppercase">{panel.title}</div>
        {target?.kind === 'display' && state.displays.length > 1 ? (
          <DisplayMenu
            label="Display to capture"
            text={panel.detail}
            className="truncate font-mono text-xs text-hud-fg hover:underline"
            displays={state.displays}
            displayId={target.displayId}
            onChoose={(id) => bar.update({ pendingTarget: { ...target, displayId: id } })}
          />
        ) : (
          <div className="truncate font-mono text-xs text-hud-fg">{panel.detail}</div>
        )}
      </div>
      <div className="flex items-center gap-1">
        {target?.kind === 'window' && (
          <HudButton title="Choose a window to capture" onClick={() => void tools.windowShot()}>
            Choose…
          </HudButton>
        )}
        {state.pickerOpen && (state.areaForScreenshot || state.scrolling) && (
          <AreaSettingsButton actions={areaSettings} open={state.areaSettingsOpen} />
        )}
        <span className="flex-1" />
        <HudButton title="Cancel (Esc)" onClick={() => void bar.cancelArmed()}>
          Cancel
        </HudButton>
        <button
          type="button"
          title={`${panel.word} (${key})`}
          onClick={() => void tools.confirmArmed()}
          className="flex h-8 items-center gap-1.5 rounded-md bg-hud-accent px-3 text-xs font-semibold text-white hover:bg-hud-accent-hover"
        >
          {counting === null ? panel.word : `${counting}…`}
          <HudKey className="bg-white/20 text-white">{key}</HudKey>
        </button>
      </div>
    </div>
  );
}

function LastAreaRow({ bar, tools, areaSettings, state }: Omit<ScreenshotFaceProps, 'os'>) {
  const area = state.prefs.area;
  const pixels = area?.pixelWidth != null && area.pixelHeight != null;
  const size =
    area === undefined
      ? '—'
      : pixels
        ? `${area.pixelWidth} × ${area.pixelHeight}`
        : `${Math.round(area.width)} × ${Math.round(area.height)}`;
  return (
    <div className="flex h-full items-center gap-1 p-1">
      <button
        type="button"
        aria-label="Adjust the last area"
        title={
          area === undefined
            ? 'No area yet: click to draw one'
            : `The last area${pixels ? ', in pixels' : ', in points'}: click to adjust it, then capture`
        }
        onClick={() => void tools.adjustLastArea()}
        className="flex min-w-0 flex-1 flex-col items-start rounded-md px-2 py-1 text-left hover:bg-hud-hover"
      >
        <span className="text-2xs font-semibold tracking-wide text-hud-fg-faint uppercase">Last area</span>
        <span className="font-mono text-xs text-hud-fg tabular-nums">{size}</span>
      </button>
      <span aria-hidden className="h-8 w-px bg-hud-line" />
      <HudButton
        title={area === undefined ? 'Draw an area to capture' : 'Capture the same area again'}
        aria-label="Capture the last area"
        disabled={state.shooting || bar.busy}
        onClick={() => void tools.sameAreaAgain()}
      >
        {state.shooting ? <Spinner size="sm" /> : <Crop />}
      </HudButton>
      <AreaSettingsButton actions={areaSettings} open={state.areaSettingsOpen} />
    </div>
  );
}

/** The screenshot tools and what the armed shortcut waits for. */
export function ScreenshotFace({ bar, tools, areaSettings, state, os }: ScreenshotFaceProps) {
  const features = bar.services().features;
  const missing = (feature: string) => features[feature] === false;
  const unavailable = unavailable_on(os);
  const sopShortcut = format_keys(useRegisteredShortcut('captureSop'), os);
  const noPermission = state.permission === false;
  const blocked = state.shooting || bar.busy;
  const screenshots = !missing('screenshots');
  const counting = state.countdown?.kind === 'screenshot' ? state.countdown.value : null;
  const panel = confirmPanel(state);
  const active = activeTool(state);
  const timer = state.selfTimer.screenshot;
  const tool = (feature: string, needsPermission: boolean, title: string) => ({
    disabled: missing(feature) || (needsPermission && noPermission) || blocked,
    title: missing(feature) ? unavailable : title,
  });
  return (
    <div data-face="screenshot" className="flex items-stretch justify-end gap-2">
      <HudPanel className="flex items-center gap-0.5 p-1.5">
        <HudButton title="Close (Esc)" aria-label="Close (Esc)" className="h-[60px] w-8 px-0" onClick={() => void bar.closeButton()}>
          <X />
        </HudButton>
        <Tool icon={<Crop />} label="Area" active={active === 'area'} onPress={() => void tools.newAreaShot()} {...tool('screenshots', true, 'Select an area to capture (starts from the last one)')} />
        <Tool icon={<Fullscreen />} label="Fullscreen" active={active === 'fullscreen'} onPress={() => void tools.fullscreenShot()} {...tool('screenshots', true, 'Capture the display under the pointer')} />
        <Tool icon={<AppWindow />} label="Window" active={active === 'window'} onPress={() => void tools.windowShot()} {...tool('screenshots', true, 'Choose a window to capture')} />
        <Tool icon={<ArrowDownToLine />} label="Scrolling" active={active === 'scrolling'} onPress={() => void tools.scrollingCapture()} {...tool('scrollCapture', true, 'Select an area, then scroll it into one tall screenshot')} />
        {counting !== null ? (
          <Tool
            icon={<span className="font-mono text-xl leading-5 font-bold text-hud-record">{counting}</span>}
            label="Cancel"
            title="Cancel the countdown"
            onPress={() => bar.cancelCountdown()}
          />
        ) : (
          <Menu modal={false}>
            <MenuTrigger asChild disabled={blocked}>
              <Tool
                icon={<Timer />}
                label={timer > 0 ? timerLabel(timer) : 'Timer'}
                title="Screenshot self-timer"
                active={timer > 0}
              />
            </MenuTrigger>
            <TimerChoices seconds={timer} label="Screenshot self-timer" onChoose={(seconds) => bar.setSelfTimer('screenshot', seconds)} />
          </Menu>
        )}
        <Separator />
        <Tool icon={<ScanText />} label="OCR" onPress={() => void tools.captureText()} {...tool('textRecognition', false, 'Draw an area and copy its text')} />
        <Tool icon={<ListChecks />} label="SOP" onPress={() => void tools.captureSop()} {...tool('sopCapture', true, `Rizerer IZE: each click becomes a written step with a screenshot${sopShortcut === '' ? '' : ` (${sopShortcut})`}`)} />
        <Separator />
        <Tool icon={<Video />} label="Recording" title="Video recording tools" disabled={bar.busy} onPress={() => bar.setView('record')} />
      </HudPanel>
      <HudPanel className="flex w-[212px] min-w-[190px] flex-col justify-center p-1.5">
        {!screenshots ? (
          <Notice title="Screenshots" os={os} />
        ) : noPermission ? (
          <PermissionButton asked={state.permissionAsked} onPress={() => void bar.allowScreenAccess()} />
        ) : state.message !== null ? (
          <p role="alert" className="line-clamp-3 px-2 text-xs text-hud-record-fg">
            {state.message}
          </p>
        ) : panel !== null ? (
          <ConfirmPanelView bar={bar} tools={tools} areaSettings={areaSettings} state={state} os={os} panel={panel} />
        ) : (
          <LastAreaRow bar={bar} tools={tools} areaSettings={areaSettings} state={state} />
        )}
      </HudPanel>
    </div>
  );
}
