import { Component, type ReactNode } from 'react';

interface State {
  readonly failed: boolean;
}

/**
 * Draws its children until one of them fails, then nothing from then on: a failing backend
 * subscription takes away only its own piece of the frame (a badge, a watcher, a banner).
 */
export class FoldersBoundary extends Component<{ readonly children: ReactNode }, State> {
  override state: State = { failed: false };

  static getDerivedStateFromError(): State {
    return { failed: true };
  }

  override componentDidCatch(error: unknown): void {
    console.warn('Vantorix folders unavailable:', error instanceof Error ? error.message : String(error));
  }

  override render(): ReactNode {
    return this.state.failed ? null : this.props.children;
  }
}
